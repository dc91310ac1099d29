/*
 * Moves one note down its lane by working out its place anew from the lane clock each frame, so
 * uneven frames cannot make it drift. SetData starts a trip and, if none runs yet, the Lerp
 * routine; each step of that routine calls Place, then CheckState, or EndOfTravel once TimeToMove
 * has passed. The status decides which signal a moment in time raises: MOVING becomes CANEAT, and
 * CANEAT becomes MISS. Notes are reused, so SetData has to put status, type and trip start back
 * before the next trip.
 */
#include "battle/note_item.h"

#include "battle/battle_rules.h"
#include "battle/game_utils_screen.h"
#include "battle/note_spawn_controller.h"
#include "charts/note_skins.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/storage/prefs.h"
#include "services/signals.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hymnal {
namespace {

using platform::SignalHub;

// Folds any lane number into 0..3, negative ones too: 5 gives 1, and -1 gives (-1 + 4) % 4 = 3.
size_t LaneIndex(int lane) { return static_cast<size_t>(((lane % 4) + 4) % 4); }

// 2H / (TimeToMove * 1000) canvas pixels per ms, in double so times of travel come out exact.
double Speed() {
  return 2.0 * static_cast<double>(GameUtils::GetScreeHeight()) /
         (static_cast<double>(GameUtils::TimeToMove) * 1000.0);
}

}  // namespace

// Builds the state names once, so a spawn only picks one by lane. A skin stored later does not
// reach a note that is already awake.
void NoteItem::Awake() {
  skin_ = Store().GetInt(StoredKeys::NOTE, 0);
  const std::string skin = std::to_string(skin_);
  for (size_t lane = 0; lane < 4; ++lane) {
    clickStates_[lane] = "Note" + skin + " " + std::to_string(lane) + " click";
    tailStates_[lane] = "Tail" + skin + " " + std::to_string(lane);
  }
}

void NoteItem::SetData(int lane, float lenght, float dur, std::shared_ptr<const platform::AnimationSet> anim,
                       const std::string& swapTo, double tripStartMs) {
  charToSwap = swapTo;
  direct = lane;
  duration = dur;
  length = lenght;
  const size_t i = LaneIndex(lane);
  if (arrow) {
    if (arrow->animationSet != anim) arrow->SetAnimationSet(anim);
    arrow->Play(clickStates_[i]);
    arrow->transform()->SetLocalScale(NoteSkins::RestScale(skin_));
  }
  if (tail) {
    if (tail->animationSet != anim) tail->SetAnimationSet(anim);
    tail->Play(tailStates_[i]);
    platform::Transform* rect = tail->transform();
    // Only the height follows the hold; the width stays as the template has it.
    rect->SetSizeDelta({rect->sizeDelta().x, length});
  }
  // Decided by the tail's pixels, not the chart length: a hold too short to leave a visible tail
  // is played as a SHORT note.
  type = length > 0.0f ? NoteItemType::LONG : NoteItemType::SHORT;
  status = NoteItemStatus::MOVING;
  tripStartMs_ = tripStartMs;
  travelling_ = true;
  // Placed before the signal goes out, so its receivers find the note where its trip start puts it
  // and not where the last trip ended.
  Place();

  SignalHub::Get<AddNewNoteSignal>().Dispatch(this);
  // The routine lives on between trips. A second one would step the note twice a frame and run its
  // own clock at double speed.
  if (!travel_.IsRunning()) {
    platform::Component* host = routineHost.Get();
    travel_ = (host ? host : this)->StartRoutine(Lerp());
  }
}

platform::Routine NoteItem::Lerp() {
  // The spawner may host this routine, so it can outlive the note; the handle is tested after each
  // wait, before any member is touched.
  const platform::Handle<NoteItem> self(this);
  for (;;) {
    if (!self) co_return;
    if (travelling_ && !GameConfig::BattlePause) {
      if (!spawner) ownClockMs_ += static_cast<double>(platform::Time::deltaTime()) * 1000.0;
      Place();
      // Tests the elapsed_ that Place has just written, so Place must come first.
      if (elapsed_ >= GameUtils::TimeToMove)
        EndOfTravel();
      else
        CheckState();
    }
    co_await platform::NextFrame();
  }
}

void NoteItem::EndOfTravel() {
  travelling_ = false;
  // A tail long enough to outlast the travel never reaches its miss line; such a note would
  // stay first in its lane's queue and block every later note of the lane. It counts as
  // missed instead.
  if (status == NoteItemStatus::MOVING || status == NoteItemStatus::CANEAT) {
    // Set before the signal, so receivers already see a missed note. A note in another status is
    // parked without a signal.
    status = NoteItemStatus::MISS;
    SignalHub::Get<RemoveNoteSignal>().Dispatch(direct);
  }
  ReturnToPool();
}

void NoteItem::Place() {
  elapsed_ = static_cast<float>((laneNow() - tripStartMs_) / 1000.0);
  // Only the drawn place is clamped: a trip that starts in the future waits at the anchor, while
  // elapsed_ runs on so that Lerp can see the end.
  const float t = std::clamp(elapsed_ / GameUtils::TimeToMove, 0.0f, 1.0f);
  transform()->SetAnchoredPosition({0.0f, -2.0f * GameUtils::GetScreeHeight() * t});
}

float NoteItem::position() const { return transform()->anchoredPosition().y; }

void NoteItem::SetPosition(float y) {
  // Solves Place for the trip start. With H 1920 and 3 s of travel the speed is 1.28 pixels per
  // ms, so y = -1280 puts the start 1000 ms before now.
  tripStartMs_ = laneNow() + static_cast<double>(y) / Speed();
  transform()->SetAnchoredPosition({0.0f, y});
}

double NoteItem::laneNow() const {
  if (const NoteSpawnController* s = spawner.Get()) return s->laneMs();
  return ownClockMs_;
}

double NoteItem::lineTime() const { return tripStartMs_ + NoteSpawnController::TravelToLineMs(); }

// The tail's length as time: the chart length less conv(120) of travel, at most H of travel.
double NoteItem::tailMs() const {
  if (type != NoteItemType::LONG) return 0.0;
  const double travelMs = static_cast<double>(GameUtils::TimeToMove) * 1000.0;
  // 120 / 3840 is 1/32 of the travel: with 3 s that is 93.75 ms, so a 500 ms hold has a tail of
  // 406.25 ms. The lower bound keeps shorter holds at 0.
  return std::clamp(static_cast<double>(duration) - 120.0 / 3840.0 * travelMs, 0.0, travelMs / 2.0);
}

double NoteItem::missAfterMs() const {
  return type == NoteItemType::LONG ? tailMs() + BattleRules::HOLD_MISS_AFTER_TAIL_MS : BattleRules::MISS_AFTER_MS;
}

void NoteItem::MakeHittable() {
  // Lets the change, and the character swap with it, happen once a trip.
  if (status != NoteItemStatus::MOVING) return;
  status = NoteItemStatus::CANEAT;
  if (!charToSwap.empty()) SignalHub::Get<SwapBfCharSignal>().Dispatch(charToSwap);
}

void NoteItem::ReturnToPool() {
  travelling_ = false;
  // A tween left running would go on moving the object after the pool has handed it out again.
  platform::Tween::Kill(transform());
  if (platform::ObjectPool* p = pool.Get())
    p->Return(gameObject());
  else
    gameObject()->SetActive(false);
}

// By the lane time of the frame against the note's moment on the line (ms, late positive).
void NoteItem::CheckState() {
  // One branch runs per frame. A note still MOVING after a long frame therefore becomes CANEAT
  // first, even when its miss time has passed, and is missed on the next step.
  const double late = laneNow() - lineTime();
  if (late >= missAfterMs() && status == NoteItemStatus::CANEAT) {
    travelling_ = false;
    platform::Tween::Kill(transform());
    status = NoteItemStatus::MISS;
    SignalHub::Get<RemoveNoteSignal>().Dispatch(direct);
    ReturnToPool();
  } else if (late >= tailMs() && status == NoteItemStatus::EATING) {
    // The status is left to the signal's receivers; while it stays EATING the signal goes out
    // again on the next frame.
    SignalHub::Get<OnEatLongNoteSignal>().Dispatch(direct);
  } else if (late >= -BattleRules::HITTABLE_BEFORE_MS && status == NoteItemStatus::MOVING) {
    MakeHittable();
  }
}

void NoteItem::OnDestroy() {
  // The spawner may be the host, so the routine would not end with this note by itself.
  if (travel_.IsRunning()) platform::Engine::Current().scheduler().Stop(travel_.state());
}

std::string NoteItem::DumpState() const {
  return nlohmann::json{{"direct", direct},
                        {"status", static_cast<int>(status)},
                        {"type", static_cast<int>(type)},
                        {"y", position()},
                        {"length", length},
                        {"duration", duration},
                        {"charToSwap", charToSwap}}
      .dump();
}

}  // namespace hymnal
