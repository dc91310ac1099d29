/*
 * Runs one showing of the prize drum, from the claim to the last prize. SetData stores the prizes
 * and resets the turn, and must come before the claim. The claim button asks for a rewarded ad,
 * whose reward callback calls Engage, and that starts the GetReward routine. The routine shakes
 * the balls, drops the capsule for the current turn and hands it to the reward window together
 * with a completion callback. That callback advances the turn and either engages again for the
 * second prize or reports the end through onComplete.
 */
#include "prizes/slot_machine.h"

#include "charts/icon_lookup.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"
#include "platform/util/random.h"
#include "prizes/reward_window.h"
#include "services/game_utils_analytics.h"
#include "services/iron_source_manager.h"
#include "shell/toast.h"

#include <algorithm>
#include <cmath>

namespace hymnal::PrizeBooth {
namespace {

// Names the delayed call, so that OnClaimRewarded can cancel exactly what SetData scheduled.
constexpr const char* SHOW_BTN_CLOSE = "ShowBtnClose";
constexpr int PRIZES_PER_SHOWING = 2;

void SetActive(platform::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
// Takes component pointers; for a GameObject pointer the plain overload above wins. Both accept
// null, so optional parts need no check at the call.
template <typename T>
void SetActive(T* component, bool active) {
  if (component) component->gameObject()->SetActive(active);
}

// A direction of length 1 from a random point of the unit disc; zero for a point at its centre.
glm::vec2 RandomDirection() {
  glm::vec2 p;
  // Draws from the square until the point falls in the disc, about 79% of tries. Normalising
  // points of the whole square would favour the diagonals.
  do {
    p = {platform::Random::Range(-1.0f, 1.0f), platform::Random::Range(-1.0f, 1.0f)};
  } while (glm::dot(p, p) > 1.0f);
  const float length = std::sqrt(glm::dot(p, p));
  return length <= 0.00001f ? glm::vec2(0.0f) : p / length;
}

}  // namespace

void SlotMachine::Awake() {
  // This also collects the drum's static walls, which carry rigid bodies too; the shake skips them
  // by body type.
  balls = gameObject()->GetComponentsInChildren<platform::Rigidbody2D>(true);
  platform::Resources& resources = platform::Resources::Get();
  std::shared_ptr<const platform::AnimationSet> notes =
      resources.LoadAnimationSet(SongResources::NOTE_SKIN_TEMPLATE);
  std::shared_ptr<const platform::AnimationSet> effects =
      resources.LoadAnimationSet(SongResources::EFFECT_TEMPLATE);
  for (Option& option : options) {
    if (option.noteReward) option.noteReward->SetAnimationSet(notes);
    if (option.effectReward) option.effectReward->SetAnimationSet(effects);
    SetActive(option.Visuals, false);
  }
  HideShadow();
}

// The reward type doubles as the index of its capsule in options, hence ballIdx repeats the types.
// REWARD_NONE as the second type makes a showing of one prize.
void SlotMachine::SetData(int rewardType0, int rewardType1, int rewardId0, int rewardId1,
                          std::function<void()> complete) {
  onComplete = std::move(complete);
  rewardTypes = {rewardType0, rewardType1};
  rewardIds = {rewardId0, rewardId1};
  ballIdx = {rewardType0, rewardType1};
  turn = 0;
  // A new showing starts with the claim; the way out comes later.
  SetActive(btnClaim, true);
  SetActive(btnClose, false);
  platform::Handle<SlotMachine> self(this);
  Invoke(SHOW_BTN_CLOSE, CLOSE_BUTTON_DELAY, [self] {
    if (SlotMachine* m = self.Get()) m->ShowBtnClose();
  });
}

void SlotMachine::OnClaimClick() {
  if (audioSource) audioSource->Pause();
  platform::Handle<SlotMachine> self(this);
  IronSourceManager::Instance()->ShowRewardedAds(
      [self] {
        if (SlotMachine* m = self.Get()) m->OnClaimRewarded();
      },
      nullptr, [] { Toast::Show(CLAIM_WATCH_LINE); });
}

void SlotMachine::OnClaimRewarded() {
  GameUtils::LogDesignEvent("reward_ads_show_claim_reward");
  // A close button still waiting for its delay would otherwise pop up in the middle of the run.
  CancelInvoke(SHOW_BTN_CLOSE);
  SetActive(btnClaim, false);
  SetActive(btnClose, false);
  if (audioSource) audioSource->Play();
  Engage();
}

void SlotMachine::OnCloseClick() {
  if (onClose) onClose();
}

void SlotMachine::Engage() {
  // One run at a time: the routine works on shared turn and gravity state, so a call during a run
  // is ignored.
  if (rewardCoroutine.IsRunning()) return;
  rewardCoroutine = StartRoutine(GetReward());
}

platform::Routine SlotMachine::GetReward() {
  HideShadow();
  for (Option& option : options) SetActive(option.Visuals, false);
  gravityByBody.clear();
  for (platform::Rigidbody2D* ball : balls) {
    // Gravity is remembered per body and switched off, so the kicks alone drive the balls until it
    // is restored for the drop.
    gravityByBody[ball] = ball->gravityScale();
    ball->SetGravityScale(0.0f);
  }

  for (int k = 0; k < shufflesCount; ++k) {
    // The cast avoids integer division, which would give 0 for each kick. With five kicks the
    // curve is read at 0, 0.2, 0.4, 0.6 and 0.8; falling from 1 to 0.4, it yields 1, 0.88, 0.76,
    // 0.64 and 0.52.
    const float power = powerOverIteration.Evaluate(static_cast<float>(k) / static_cast<float>(shufflesCount));
    for (platform::Rigidbody2D* ball : balls) {
      if (ball->bodyType() == platform::BodyType2D::Static) continue;
      const glm::vec2 direction = RandomDirection();
      const float speed = platform::Random::Range(minShuffleSpeed, maxShuffleSpeed);
      // Adds to the present velocity, so kicks build on one another. A zero direction leaves the
      // ball as it was.
      ball->SetVelocity(ball->velocity() + direction * speed * power);
    }
    for (auto& listener : onShuffle) listener(k, power);
    co_await platform::WaitSeconds{shufflesInterval};
  }

  const int type = rewardTypes[turn];
  const int id = rewardIds[turn];
  const int index = ballIdx[turn];
  if (index < 0 || index >= static_cast<int>(options.size()) || !options[index].Visuals) co_return;
  const Option& option = options[index];
  platform::Transform* capsule = option.Visuals;
  // Activated before it is filled, because the effect preview loop runs only while its object is
  // active in the hierarchy.
  capsule->gameObject()->SetActive(true);
  // Kept so the completion can put the capsule back after the drop and the window have moved it.
  const glm::vec3 restLocalPosition = capsule->localPosition();
  FillCapsule(option, type, id);

  for (platform::Rigidbody2D* ball : balls) {
    auto saved = gravityByBody.find(ball);
    if (saved != gravityByBody.end()) ball->SetGravityScale(saved->second);
  }

  const glm::vec3 start = startDropPosition ? startDropPosition->position() : capsule->position();
  const glm::vec3 end = endDropPosition ? endDropPosition->position() : start;
  for (float r = 0.0f; r < 1.0f;) {
    r += platform::Time::deltaTime() * dropSpeed;
    // The last frame can push r past 1; the clamp keeps the capsule between its two end points.
    // The shadow follows this progress, not the time, so it lightens when the capsule bounces.
    const float c = std::clamp(dropAnimationCurve.Evaluate(r), 0.0f, 1.0f);
    capsule->SetPosition(start + (end - start) * c);
    SetShadowAlpha(shadowAlphaOverDrop.Evaluate(c));
    co_await platform::NextFrame();
  }

  HideShadow();
  for (auto& listener : onRewardDroppedOff) listener();
  platform::Handle<SlotMachine> self(this);
  auto completion = [self, capsule, restLocalPosition] {
    SlotMachine* m = self.Get();
    if (!m) return;
    capsule->gameObject()->SetActive(false);
    capsule->SetLocalPosition(restLocalPosition);
    // Cleared before Engage, whose guard would otherwise refuse the next prize when this runs
    // inside the routine itself, as it does without a window.
    m->rewardCoroutine = {};
    m->ResetOptions();
    ++m->turn;
    // The turn is tested first, so that rewardTypes is not read past its two entries.
    if (m->turn < PRIZES_PER_SHOWING && m->rewardTypes[m->turn] != REWARD_NONE) {
      m->Engage();
    } else if (m->onComplete) {
      // Calls a copy, since the callback may call SetData and replace onComplete while it is
      // running.
      std::function<void()> complete = m->onComplete;
      complete();
    }
  };
  if (rewardWindow) {
    rewardWindow->ShowReward(capsule->gameObject(), completion, type, id);
  } else {
    completion();
  }
}

// Turns on the one picture that fits the type and relies on ResetOptions having hidden the others
// after the previous prize. An unknown type shows none of them.
void SlotMachine::FillCapsule(const Option& option, int type, int id) {
  if (option.frame && type >= 0 && type < static_cast<int>(listFrameSprite.size()))
    option.frame->SetSprite(listFrameSprite[type]);
  switch (type) {
    case REWARD_BACKGROUND:
      if (option.bgReward) {
        SetActive(option.bgReward, true);
        option.bgReward->SetSprite(platform::Resources::Get().LoadSprite(SongResources::BackgroundSpritePath(id)));
      }
      break;
    case REWARD_NOTE:
      if (option.noteReward) {
        SetActive(option.noteReward, true);
        option.noteReward->Play("Note" + std::to_string(id) + " 2 click");
      }
      break;
    case REWARD_EFFECT:
      if (option.effectReward) {
        SetActive(option.effectReward, true);
        option.effectReward->Play("effect" + std::to_string(id) + " 0");
        StartRoutine(PlayPreviewEffect0(option.effectReward));
      }
      break;
    case REWARD_SONG:
      if (option.songReward) {
        SetActive(option.songReward, true);
        platform::SpritePtr icon;
        // An id outside the list leaves the icon null, and then there is no sprite to take a
        // native size from.
        if (id >= 0 && id < static_cast<int>(GameConfig::listChar.size()))
          icon = GameUtils::LoadIcon(GameConfig::listChar[id]);
        option.songReward->SetSprite(icon);
        if (icon) option.songReward->SetNativeSize();
      }
      break;
    default: break;
  }
}

// Hides the contents, not the capsules. Hiding an effect also ends its preview loop at the next
// check.
void SlotMachine::ResetOptions() {
  for (Option& option : options) {
    SetActive(option.songReward, false);
    SetActive(option.bgReward, false);
    SetActive(option.noteReward, false);
    SetActive(option.effectReward, false);
  }
}

void SlotMachine::SetShadowAlpha(float alpha) {
  if (shadow) shadow->SetAlpha(alpha);
}

void SlotMachine::HideShadow() { SetShadowAlpha(0.0f); }

void SlotMachine::ShowBtnClose() { SetActive(btnClose, true); }

platform::Routine SlotMachine::PlayPreviewEffect0(platform::Animator* effect) {
  platform::Handle<platform::Animator> target(effect);
  while (target && target->gameObject()->activeInHierarchy()) {
    co_await platform::WaitSeconds{1.0f};
    // Checked again because during the second's wait the animator may have been destroyed or
    // hidden, or the last turn may have passed.
    if (!target || !target->gameObject()->activeInHierarchy() || turn >= static_cast<int>(rewardIds.size())) break;
    target->Play("effect" + std::to_string(rewardIds[turn]) + " 0");
  }
}

}  // namespace hymnal::PrizeBooth
