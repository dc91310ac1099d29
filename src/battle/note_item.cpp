#include "battle/note_item.h"

#include "battle/game_utils_screen.h"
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

size_t LaneIndex(int lane) { return static_cast<size_t>(((lane % 4) + 4) % 4); }

}  // namespace

void NoteItem::Awake() {
  skin_ = Store().GetInt(StoredKeys::NOTE, 0);
  const std::string skin = std::to_string(skin_);
  for (size_t lane = 0; lane < 4; ++lane) {
    clickStates_[lane] = "Note" + skin + " " + std::to_string(lane) + " click";
    tailStates_[lane] = "Tail" + skin + " " + std::to_string(lane);
  }
}

void NoteItem::SetData(int lane, float lenght, float dur, std::shared_ptr<const platform::AnimationSet> anim,
                       const std::string& swapTo) {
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
    rect->SetSizeDelta({rect->sizeDelta().x, length});
  }
  type = length > 0.0f ? NoteItemType::LONG : NoteItemType::SHORT;
  status = NoteItemStatus::MOVING;
  elapsed_ = 0.0f;
  travelling_ = true;

  SignalHub::Get<AddNewNoteSignal>().Dispatch(this);
  if (!travel_.IsRunning()) {
    platform::Component* host = routineHost.Get();
    travel_ = (host ? host : this)->StartRoutine(Lerp());
  }
}

platform::Routine NoteItem::Lerp() {
  const platform::Handle<NoteItem> self(this);
  for (;;) {
    if (!self) co_return;
    if (travelling_ && !GameConfig::BattlePause) {
      // The position set now is the one of the elapsed time before this frame's step, so a
      // note shows y = 0 on the frame it leaves.
      const float t = std::clamp(elapsed_ / GameUtils::TimeToMove, 0.0f, 1.0f);
      elapsed_ += platform::Time::deltaTime();
      const float h = GameUtils::GetScreeHeight();
      SetPosition(-2.0f * h * t);
      if (elapsed_ >= GameUtils::TimeToMove) EndOfTravel();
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
    status = NoteItemStatus::MISS;
    SignalHub::Get<RemoveNoteSignal>().Dispatch(direct);
  }
  ReturnToPool();
}

float NoteItem::position() const { return transform()->anchoredPosition().y; }

void NoteItem::SetPosition(float y) { transform()->SetAnchoredPosition({0.0f, y}); }

void NoteItem::ReturnToPool() {
  travelling_ = false;
  platform::Tween::Kill(transform());
  if (platform::ObjectPool* p = pool.Get())
    p->Return(gameObject());
  else
    gameObject()->SetActive(false);
}

void NoteItem::Update() {
  if (GameConfig::BattlePause || !travelling_) return;
  CheckState();
}

void NoteItem::CheckState() {
  const float h = GameUtils::GetScreeHeight();
  const float y = position();
  const float a = type == NoteItemType::LONG ? length + 105.0f : 210.0f;
  if (y <= -(a + (h - 95.0f)) && status == NoteItemStatus::CANEAT) {
    travelling_ = false;
    platform::Tween::Kill(transform());
    status = NoteItemStatus::MISS;
    SignalHub::Get<RemoveNoteSignal>().Dispatch(direct);
    ReturnToPool();
  } else if (y <= -(a + (h - 200.0f)) && status == NoteItemStatus::EATING) {
    SignalHub::Get<OnEatLongNoteSignal>().Dispatch(direct);
  } else if (y <= -(h - 310.0f) && status == NoteItemStatus::MOVING) {
    status = NoteItemStatus::CANEAT;
    if (!charToSwap.empty()) SignalHub::Get<SwapBfCharSignal>().Dispatch(charToSwap);
  }
}

void NoteItem::OnDestroy() {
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
