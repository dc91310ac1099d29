// Lane presses and releases: receptor feedback, the judgement of the first hittable note of
// the lane, the judgement labels, holds, and the lane queues the notes report to.
#include "battle/battle_scene_controller.h"

#include "battle/battle_record.h"
#include "battle/battle_rules.h"
#include "battle/game_utils_screen.h"
#include "battle/note_item.h"
#include "battle/note_spawn_controller.h"
#include "config/game_config.h"
#include "nib/audio.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/util/random.h"

#include <algorithm>
#include <cmath>

namespace hymnal {
namespace {

bool IsLane(int direct) { return direct >= 0 && direct < 4; }

}  // namespace

void BattleSceneController::OnNoteDown(int direct) {
  OnNoteDownAt(direct, platform::Time::realtimeSinceStartup());
}

void BattleSceneController::OnNoteUp(int direct) { OnNoteUpAt(direct, platform::Time::realtimeSinceStartup()); }

void BattleSceneController::OnNoteDownAt(int direct, double realtime) {
  if (playback_) return;  // a replay presses the lanes itself
  PressLane(direct, noteSpawnController->LaneTimeAt(realtime));
}

void BattleSceneController::PressLane(int direct, double pressMs) {
  // While paused, the resume countdown included, the notes stand still: no press is taken, like the keys.
  if (!IsLane(direct) || GameConfig::BattlePause) return;
  RecordLane(direct, pressMs, true);
  const size_t lane = static_cast<size_t>(direct);
  platform::Animator* receptor = listNote[lane];
  receptor->transform()->SetLocalScale(1.0f);
  platform::Animator* flash = listEffect[lane];
  flash->transform()->Rotate({0.0f, 0.0f, platform::Random::Range(0.0f, 360.0f)});
  if (auto* image = flash->gameObject()->GetComponent<platform::Image>()) image->SetEnabled(true);
  flash->Play(effectStates_[lane]);
  receptor->transform()->SetLocalScale(BattleRules::RECEPTOR_PRESS_SCALE);
  receptor->Play(clickStates_[lane]);
  receptor->transform()->SetLocalScale(BattleRules::ReceptorPressScale(noteIdx));

  auto& queue = listNoteItem[lane];
  if (queue.empty()) return;
  NoteItem* note = queue.front();
  if (note->status != NoteItemStatus::MOVING && note->status != NoteItemStatus::CANEAT) return;
  const double errorMs = pressMs - note->lineTime();
  if (errorMs < -BattleRules::HITTABLE_BEFORE_MS || errorMs >= note->missAfterMs()) return;
  note->MakeHittable();
  CancelInvoke("PlayBfIdle");
  if (tugOWar_)
    PlayState(VisibleDad(), bfPoseStates_[lane]);
  else
    PlayState(VisibleBf(), LANE_POSES[lane]);

  lastErrorMs = errorMs;
  const EatType judgement = BattleRules::Judge(errorMs);
  SpawnEatEffect(direct, judgement);
  record.AddPress({.songMs = pressMs - noteSpawnController->songZeroMs, .offsetMs = errorMs, .label = judgement},
                  note->type == NoteItemType::SHORT);

  if (note->type == NoteItemType::SHORT) {
    health += BattleRules::ShortNoteHealth(judgement);
    note->status = NoteItemStatus::ATE;
    note->ReturnToPool();
    queue.erase(queue.begin());
  } else {
    listMask[lane]->SetEnabled(true);
    note->status = NoteItemStatus::EATING;
    listTimeClick[lane] = pressMs;
  }
}

void BattleSceneController::OnNoteUpAt(int direct, double realtime) {
  if (playback_) return;
  ReleaseLane(direct, noteSpawnController->LaneTimeAt(realtime), true);
}

void BattleSceneController::ReleaseLane(int direct, double releaseAt, bool byPlayer) {
  if (!IsLane(direct) || GameConfig::BattlePause) return;
  if (byPlayer) RecordLane(direct, releaseAt, false);
  const size_t lane = static_cast<size_t>(direct);
  Invoke("PlayBfIdle", IDLE_AFTER_RELEASE, [this] { PlayBfIdle(); });
  listNote[lane]->transform()->SetLocalScale(1.0f);
  listNote[lane]->Play(receptorStates_[lane]);
  listMask[lane]->SetEnabled(false);

  auto& queue = listNoteItem[lane];
  if (queue.empty() || queue.front()->status != NoteItemStatus::EATING) return;
  NoteItem* note = queue.front();
  // A hold ends at its release or, released by itself, when its tail has passed the line.
  const double releaseMs = std::min(releaseAt, note->lineTime() + note->tailMs());
  const float heldMs = static_cast<float>(releaseMs - listTimeClick[lane]);
  health += BattleRules::HoldHealth(heldMs, note->duration);
  record.AddHold(HoldLabel(heldMs, note->duration));
  note->status = NoteItemStatus::ATE;
  note->ReturnToPool();
  queue.erase(queue.begin());
}

void BattleSceneController::OnNoteClicking(int /*direct*/) {}

void BattleSceneController::SpawnEatEffect(int direct, EatType type) {
  platform::ObjectPool* pool = listPoolEatEffect[static_cast<size_t>(direct)];
  platform::GameObject* label = pool->Take();
  if (!label) return;
  auto* image = label->GetComponent<platform::Image>();
  if (image) {
    image->sprite = listEatEffectSprite[static_cast<size_t>(type)];
    image->color.a = 1.0f;
  }
  platform::Transform* t = label->transform();
  t->SetAnchoredPosition({0.0f, 0.0f});
  t->SetLocalPosition({t->localPosition().x, t->localPosition().y, 0.0f});
  t->SetAsLastSibling();
  platform::Tween::MoveAnchored(t, {0.0f, LABEL_RISE}, LABEL_SECONDS);
  if (!image) return;
  platform::Handle<platform::ObjectPool> owner(pool);
  platform::Handle<platform::GameObject> object(label);
  platform::Tween::Fade(image, 0.0f, LABEL_SECONDS).OnComplete([owner, object] {
    if (platform::ObjectPool* p = owner.Get())
      if (platform::GameObject* o = object.Get()) p->Return(o);
  });
}

void BattleSceneController::OnAddNewNote(NoteItem* note) {
  if (note && IsLane(note->direct)) listNoteItem[static_cast<size_t>(note->direct)].push_back(note);
}

void BattleSceneController::OnRemoveNote(int direct) {
  health -= BattleRules::HEALTH_MISS;
  // On the game's sound-effect source when there is one, so the sound switch silences it too.
  platform::AudioSource* source = Nib::Audio::soundEffect() ? Nib::Audio::soundEffect() : sfx;
  if (source && missSound) source->PlayOneShot(missSound, MISS_VOLUME);
  if (!IsLane(direct)) {
    record.AddMiss(time);
    return;
  }
  // The note that was missed marks itself before it reports; a held note ahead of it stays.
  auto& queue = listNoteItem[static_cast<size_t>(direct)];
  const auto missed = std::find_if(queue.begin(), queue.end(),
                                   [](const NoteItem* n) { return n->status == NoteItemStatus::MISS; });
  record.AddMiss(missed != queue.end() ? (*missed)->lineTime() - noteSpawnController->songZeroMs : time);
  if (missed != queue.end()) queue.erase(missed);
}

// Not the player's release: a replay does not keep it, its playback gets it from its own note.
void BattleSceneController::OnEatLongNote(int direct) {
  ReleaseLane(direct, noteSpawnController->LaneTimeAt(platform::Time::realtimeSinceStartup()), false);
}

}  // namespace hymnal
