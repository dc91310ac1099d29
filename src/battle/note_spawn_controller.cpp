#include "battle/note_spawn_controller.h"

#include "battle/game_utils_screen.h"
#include "battle/note_item.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/core/time.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hymnal {

void NoteSpawnController::Awake() {
  pool = gameObject()->GetComponent<platform::ObjectPool>();
  startSpawn = false;
  if (auto skin = platform::Resources::Get().LoadTemplate(SongResources::NOTE_SKIN_TEMPLATE))
    NoteAnimator = skin->FindAnimationSet();
}

void NoteSpawnController::StartSpawn(const std::vector<Note>& notes) {
  listNotes = notes;
  noteIdx = 0;
  time = 0.0f;
  startSpawn = true;
}

void NoteSpawnController::Update() {
  if (GameConfig::BattlePause || !startSpawn) return;
  const int count = static_cast<int>(listNotes.size());
  if (noteIdx < count && time >= listNotes[static_cast<size_t>(noteIdx)].time) {
    Spawn(listNotes[static_cast<size_t>(noteIdx)]);
    ++noteIdx;
  }
  if (noteIdx >= count) startSpawn = false;
  time += platform::Time::deltaTime() * 1000.0f;
}

float NoteSpawnController::TailLength(float lengthMs) {
  const float speed = GameUtils::GetSpeedOnMilisecond();
  float tail = lengthMs * speed - GameUtils::ConvertHeightWithCurrentScreen(120.0f);
  if (!(tail > 0.0f)) tail = 0.0f;
  return std::min(tail, GameUtils::GetScreeHeight());
}

void NoteSpawnController::Spawn(const Note& note) {
  if (note.direct < 0 || note.direct > 3 || !pool) return;
  platform::Transform* anchor = listTrans[static_cast<size_t>(note.direct)];
  if (!anchor) return;
  const float tail = TailLength(note.length);
  platform::GameObject* object = pool->Take(anchor->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), anchor);
  if (!object) return;
  object->transform()->SetAnchoredPosition({0.0f, 0.0f});
  object->transform()->SetAsFirstSibling();  // newer notes under older ones
  NoteItem* item = object->GetComponent<NoteItem>();
  if (!item) return;
  item->pool = pool;
  item->routineHost = this;
  item->SetData(note.direct, tail, note.length, NoteAnimator, note.charToSwap);
}

std::string NoteSpawnController::DumpState() const {
  return nlohmann::json{
      {"startSpawn", startSpawn}, {"noteIdx", noteIdx}, {"notes", listNotes.size()}, {"time", time}}
      .dump();
}

}  // namespace hymnal
