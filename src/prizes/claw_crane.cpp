/*
 * Drives the crane from two sides that share position and positionZ: Update turns them into the
 * carriage's place and scale, while either the lever or the running grab changes them. OnGrabClick
 * draws and pays, keeps the result in rewardType and rewardId, then starts Grab, which plays the
 * stages one after another and hands the prize to showReward. The window's closing calls
 * OnRewardClosed, which settles a new prize or opens the dismantle popup for a duplicate.
 * grabRoutine marks a grab in progress: it blocks a second payment and mutes the lever.
 */
#include "prizes/claw_crane.h"

#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/signals/signal_hub.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/util/assert.h"
#include "platform/util/log.h"
#include "platform/util/random.h"
#include "prizes/claw_crane_button.h"
#include "prizes/dismantle_popup_controller.h"
#include "prizes/lever.h"
#include "services/game_utils_analytics.h"
#include "services/pending_grab.h"
#include "services/prize_keys.h"
#include "services/signals.h"
#include "services/tokens.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hymnal::PrizeBooth {

using platform::SignalHub;

namespace {
constexpr float STILL = 1e-4f;  // lever input below this on both axes counts as none
const glm::vec3 SCREEN_AXIS{0.0f, 0.0f, 1.0f};

// An empty key counts as not owned, and so does an entry that was not written yet.
bool Owned(int type, int id) {
  const std::string key = PrizeKeys::OwnedKey(type, id);
  return !key.empty() && Store().GetInt(key, 0) == 1;
}
}  // namespace

// The limits are cumulative and exclusive, giving shares of 3, 7, 45 and 45 percent: 2.9 is a
// background, 3.0 already an effect.
int ClawCrane::PrizeTypeFor(float r) {
  if (r < 3.0f) return PrizeKeys::BACKGROUND;
  if (r < 10.0f) return PrizeKeys::EFFECT;
  if (r < 55.0f) return PrizeKeys::NOTE_SKIN;
  return PrizeKeys::SONG;
}

std::pair<int, int> ClawCrane::IdRange(int type) {
  switch (type) {
    // The skin settings are counts, so the last id is one less: 5 backgrounds would give 0 to 4.
    case PrizeKeys::BACKGROUND: return {0, GameConfig::BgSkin - 1};
    case PrizeKeys::NOTE_SKIN: return {0, GameConfig::NoteSkin - 1};
    case PrizeKeys::EFFECT: return {0, GameConfig::EffectSkin - 1};
    default: return {GameConfig::verIdxMin, GameConfig::verIdxMax};
  }
}

ClawCrane::Prize ClawCrane::Draw() {
  const int type = PrizeTypeFor(platform::Random::Range(0.0f, 100.0f));
  const auto [low, high] = IdRange(type);
  // The integer range leaves out its upper bound, hence high + 1 to keep the last id in the draw.
  return {type, platform::Random::Range(low, high + 1)};
}

void ClawCrane::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(claw), HYMNAL_REF(clawExtention), HYMNAL_REF(firstPosition),
                     HYMNAL_REF(secondPosition), HYMNAL_REF(rewardHandPosition), HYMNAL_REF(rewardTargetPosition),
                     HYMNAL_REF(leftClaw), HYMNAL_REF(rightClaw), HYMNAL_REF(optionsRoot), HYMNAL_REF(lever),
                     HYMNAL_REF(moveDownButton), HYMNAL_REF(rewardShadow), HYMNAL_REF(moveTutorialGroup),
                     HYMNAL_REF(pressTutorialGroup), HYMNAL_REF(clawMoveSound), HYMNAL_REF(rewardFallSound),
                     HYMNAL_REF(txtCost), HYMNAL_REF(dismanPopup));
  // Grab uses the prize type as an index into options without a check of its own.
  HYMNAL_ASSERT(options.size() == PrizeKeys::TYPES, "ClawCrane: one option per prize type");
  for (const Option& o : options)
    HYMNAL_ASSERT(o.Visualization && o.frame && o.songReward && o.bgReward && o.noteReward && o.effectReward,
                  "ClawCrane: an option lacks its display");
  SignalHub::Get<UpdateGachaTokenSignal>().AddListener(this, &ClawCrane::UpdateTokenSignal);
}

void ClawCrane::Start() {
  UpdateTokenSignal();
  platform::Handle<ClawCrane> self(this);
  moveDownButton->onClick.push_back([self] {
    if (ClawCrane* c = self.Get()) c->OnGrabClick();
  });
  moveTutorialGroup->alpha = 1.0f;
  moveTutorialGroup->blocksRaycasts = false;
  pressTutorialGroup->alpha = 0.0f;
  pressTutorialGroup->blocksRaycasts = false;
  HideShadow();
  clawMoveSound->SetLoop(true);
  // The motor loops silently from the start; Update just raises and lowers its volume.
  clawMoveSound->SetVolume(0.0f);
  clawMoveSound->Play();
}

void ClawCrane::OnDestroy() {
  SignalHub::Get<UpdateGachaTokenSignal>().RemoveListener(this, &ClawCrane::UpdateTokenSignal);
}

void ClawCrane::OnDisable() {
  // The grab is abandoned here; its record stays and is settled at the next entry or launch.
  grabRoutine = {};
  // An abandoned Grab does not reach its own clearing of this flag, which would leave the motor
  // humming after re-enabling.
  movingBack = false;
  position = 0.0f;
  positionZ = 0.0f;
  ResetOptions();
  StopAllRoutines();
  CancelInvoke();
}

void ClawCrane::Update() {
  const glm::vec2 input = grabRoutine.IsRunning() ? glm::vec2(0.0f) : lever->Input();
  // The threshold decides about the sound and the hints; the raw input still moves the carriage.
  const bool moving = std::abs(input.x) > STILL || std::abs(input.y) > STILL;
  clawMoveSound->SetVolume(movingBack || moving ? 0.5f : 0.0f);
  const float dt = platform::Time::deltaTime();
  position = std::clamp(position + input.x * moveSpeed * dt, 0.0f, 1.0f);
  if (moving) {
    moveTutorialGroup->alpha = 0.0f;
    if (!pressTutorialHasBeenShown) {
      pressTutorialGroup->alpha = 1.0f;
      pressTutorialHasBeenShown = true;
    }
  }
  positionZ = std::clamp(positionZ - input.y * speedOverDepth * dt, 0.0f, 1.0f);
  const float s = scaleOverZ.Evaluate(positionZ);
  claw->SetLocalScale(s);
  claw->SetLocalRotation(glm::angleAxis(glm::radians(input.x * moveSpeed * rotationScaler), SCREEN_AXIS));
  // The terms add up to position * s, so the far end draws in as the carriage shrinks with depth
  // while position 0 stays at firstPosition: at s = 0.7, position 1 gives 0.35 + 0.35 = 0.7.
  const float t = std::clamp((position - 0.5f) * s + 0.5f * s, 0.0f, 1.0f);
  claw->SetPosition(glm::mix(firstPosition->position(), secondPosition->position(), t));
}

void ClawCrane::UpdateTokenSignal() {
  txtCost->SetText(Tokens::Count() >= GRAB_COST ? COST_AFFORDABLE : COST_SHORT);
}

void ClawCrane::OnGrabClick() {
  GameUtils::LogClickEvent("ScrollGacha");
  if (grabRoutine.IsRunning()) return;
  if (Tokens::Count() < GRAB_COST) {
    SignalHub::Get<NotEnoughTokenSignal>().Dispatch();
    return;
  }
  // Drawn before paying because the payment writes the prize into the pending record.
  const Prize prize = Draw();
  const bool owned = Owned(prize.type, prize.id);
  // Spending can still fail after the count check; then nothing is staged.
  if (!Tokens::TrySpend(GRAB_COST, PendingGrab::RecordEntries({prize.type, prize.id, owned}))) return;
  rewardType = prize.type;
  rewardId = prize.id;
  rewardIsNew = !owned;
  platform::Log::Info("gacha", "grab paid: prize type {} id {}{}", rewardType, rewardId, owned ? ", owned" : "");
  grabRoutine = StartRoutine(Grab());
  pressTutorialGroup->alpha = 0.0f;
}

platform::Routine ClawCrane::Grab() {
  HideShadow();
  ResetOptions();
  float ratio = 0.0f;
  const glm::vec3 start = clawExtention->localPosition();
  const glm::vec3 end = start + glm::vec3(0.0f, -grabShift, 0.0f);
  const float half = grabDuration * 0.5f;

  while (ratio < 1.0f) {
    // half is the time of one way: with grabDuration 2 a frame of 0.1 s adds 0.1. The last step
    // may overshoot 1, so the blend is clamped.
    ratio += platform::Time::deltaTime() / half;
    clawExtention->SetLocalPosition(glm::mix(start, end, std::clamp(ratio, 0.0f, 1.0f)));
    if (ratio < 1.0f) co_await platform::NextFrame();
  }
  co_await platform::WaitSeconds{grabStopDuration};

  // Held by reference across the waits, so options must not be resized while a grab runs.
  const Option& option = options[static_cast<size_t>(rewardType)];
  option.Visualization->SetParent(rewardHandPosition, false);
  option.Visualization->SetLocalScale(1.0f);
  option.Visualization->SetLocalPosition(glm::vec3(0.0f));
  co_await RotateClaws(clawGrabAngle);

  movingBack = true;
  while (ratio > 0.0f) {
    co_await platform::NextFrame();
    ratio -= platform::Time::deltaTime() / half;
    clawExtention->SetLocalPosition(glm::mix(start, end, std::clamp(ratio, 0.0f, 1.0f)));
  }
  // Both axes shrink by the same step and stop at 0 on their own; from position 1 at speed 0.6
  // that takes about 1.7 s. Update moves the carriage accordingly.
  while (position > 0.0f || positionZ > 0.0f) {
    co_await platform::NextFrame();
    const float step = platform::Time::deltaTime() * returnSpeed;
    position = std::max(0.0f, position - step);
    positionZ = std::max(0.0f, positionZ - step);
  }
  co_await RotateClaws(-clawGrabAngle);

  // Read before the new parent takes over, since SetParent with false does not keep the world
  // place and the fall would lose its starting point.
  const glm::vec3 from = option.Visualization->position();
  option.Visualization->SetParent(rewardTargetPosition, false);
  float fall = 0.0f;
  while (fall < 1.0f) {
    fall += platform::Time::deltaTime() * fallSpeed;
    option.Visualization->SetPosition(
        glm::mix(from, rewardTargetPosition->position(), std::clamp(fall, 0.0f, 1.0f)));
    rewardShadow->color.a = shadowTransparencyOverRatio.Evaluate(fall);
    if (fall < 1.0f) co_await platform::NextFrame();
  }

  rewardFallSound->Play();
  movingBack = false;
  if (rewardType < static_cast<int>(listFrameSprite.size()))
    option.frame->sprite = listFrameSprite[static_cast<size_t>(rewardType)];
  // Has to come before showReward, which stores the prize: asked afterwards, a new prize would
  // look owned.
  rewardIsNew = !Owned(rewardType, rewardId);
  if (rewardIsNew) {
    std::vector<int>& newItems = PrizeKeys::NewItems(rewardType);
    // Keeps an id from being listed twice.
    if (std::find(newItems.begin(), newItems.end(), rewardId) == newItems.end()) newItems.push_back(rewardId);
    SignalHub::Get<UpdateListNewItemSignal>().Dispatch();
  }
  HidePrize(option.Display());
  ShowPrize(option.Display(), rewardType, rewardId);
  if (rewardType == PrizeKeys::EFFECT) StartRoutine(PlayPreviewEffect(option.effectReward));

  HYMNAL_ASSERT(showReward, "the gacha scene wires its reward window");
  platform::Handle<ClawCrane> self(this);
  showReward(
      option.Visualization->gameObject(),
      [self] {
        if (ClawCrane* c = self.Get()) c->OnRewardClosed();
      },
      rewardType, rewardId);
  // Frees the button and the lever, even if the reward window is still open.
  grabRoutine = {};
}

void ClawCrane::OnRewardClosed() {
  if (rewardIsNew)
    PendingGrab::Clear();
  else
    dismanPopup->Show(rewardType, rewardId);
  UpdateTokenSignal();
  HideShadow();
  ResetOptions();
}

// Turns the fingers in mirrored directions from where they stand, so a call with 30 degrees is
// undone by one with -30.
platform::Routine ClawCrane::RotateClaws(float angle) {
  const glm::quat leftStart = leftClaw->localRotation(), rightStart = rightClaw->localRotation();
  const glm::quat leftTarget = glm::angleAxis(glm::radians(angle), SCREEN_AXIS) * leftStart;
  const glm::quat rightTarget = glm::angleAxis(glm::radians(-angle), SCREEN_AXIS) * rightStart;
  float t = 0.0f;
  while (t < 1.0f) {
    t += platform::Time::deltaTime() / clawRotationDuration;
    const float k = std::min(t, 1.0f);
    leftClaw->SetLocalRotation(glm::slerp(leftStart, leftTarget, k));
    rightClaw->SetLocalRotation(glm::slerp(rightStart, rightTarget, k));
    if (t < 1.0f) co_await platform::NextFrame();
  }
}

platform::Routine ClawCrane::PlayPreviewEffect(platform::Animator* effect) {
  while (effect->gameObject()->activeInHierarchy()) {
    co_await platform::WaitSeconds{1.0f};
    // The prize may have been hidden during the wait.
    if (!effect->gameObject()->activeInHierarchy()) break;
    effect->Play(EffectState(rewardId));
  }
}

void ClawCrane::HideShadow() { rewardShadow->color.a = 0.0f; }

// Brings the displays back to the pile from wherever a grab left them, the hand or the chute.
void ClawCrane::ResetOptions() {
  for (const Option& o : options) {
    o.Visualization->SetParent(optionsRoot, false);
    o.Visualization->SetLocalPosition(glm::vec3(0.0f));
    HidePrize(o.Display());
  }
}

std::string ClawCrane::DumpState() const {
  return nlohmann::json{
      {"position", position},     {"positionZ", positionZ},   {"grabbing", grabRoutine.IsRunning()},
      {"movingBack", movingBack}, {"rewardType", rewardType}, {"rewardId", rewardId}}
      .dump();
}

}  // namespace hymnal::PrizeBooth
