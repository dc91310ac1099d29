/*
 * Turns chart times into trip starts on the lane clock and hands out pooled notes that then read
 * the same clock themselves. Update advances the clock first and walks listNotes from noteIdx,
 * stopping at the first note not yet due, so the list must be sorted by time. Release hangs the
 * object under its lane's anchor and passes on the trip start. Awake has to run before that,
 * because it finds the pool and loads the skin.
 */
#include "battle/note_spawn_controller.h"

#include "battle/battle_rules.h"
#include "battle/game_utils_screen.h"
#include "battle/note_item.h"
#include "battle/skin_states.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/core/time.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/storage/prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hymnal {

void NoteSpawnController::Awake() {
  pool = gameObject()->GetComponent<platform::ObjectPool>();
  startSpawn = false;
  NoteAnimator =
      LoadSkinStates(SongResources::NOTE_SKIN_TEMPLATE, NoteSkinStates(Store().GetInt(StoredKeys::NOTE, 0), true));
}

void NoteSpawnController::StartSpawn(const std::vector<Note>& notes, double leadInMs) {
  listNotes = notes;
  noteIdx = 0;
  // With the clock at 500 and a lead-in of 3000, chart time 0 falls at 3500, and a note of time
  // 1000 meets the line at 4500 plus the audio offset.
  songZeroMs = laneMs_ + leadInMs;
  startSpawn = true;
}

double NoteSpawnController::TravelToLineMs() {
  const double h = GameUtils::GetScreeHeight();
  return (h - static_cast<double>(BattleRules::HIT_LINE_FROM_BOTTOM)) * GameUtils::TimeToMove * 1000.0 / (2.0 * h);
}

double NoteSpawnController::HiddenTravelMs() const {
  // The leading edge is half an arrow ahead of the note's centre: a spawn line of 400 hides 320
  // pixels, or 250 ms at H 1920 and 3 s. A line within half an arrow of the anchor hides nothing.
  const double hidden = static_cast<double>(spawnLine) - static_cast<double>(NOTE_HALF);
  if (!(hidden > 0.0)) return 0.0;
  return hidden * GameUtils::TimeToMove * 1000.0 / (2.0 * GameUtils::GetScreeHeight());
}

double NoteSpawnController::LaneTimeAt(double realtime) const {
  if (GameConfig::BattlePause || !clockStarted_) return laneMs_;
  return laneMs_ + (realtime - clockRealtime_) * 1000.0;
}

void NoteSpawnController::AdvanceClock() {
  const double now = platform::Time::realtimeSinceStartup();
  if (!clockStarted_) {
    clockStarted_ = true;  // 0 on the first frame
  } else {
    double next = laneMs_ + static_cast<double>(platform::Time::deltaTime()) * 1000.0;
    if (music && music->isPlaying()) {
      // The audio position moves in blocks; the frame clock carries the lanes between them and
      // is drawn toward the music a little each frame.
      const double gap = songZeroMs + music->time() * 1000.0 - next;
      // A gap of 20 ms moves the clock by 2 ms this frame, one of 150 ms by all of it. A negative
      // gap slows the clock in the same way.
      next += std::fabs(gap) > MAX_SLEW_MS ? gap : gap * SLEW;
    }
    laneMs_ = next;
  }
  clockRealtime_ = now;
  time = static_cast<float>(laneMs_);
}

void NoteSpawnController::Update() {
  if (GameConfig::BattlePause) {
    // Keeps the reference moment fresh, so LaneTimeAt does not count the paused time once the
    // battle goes on.
    clockRealtime_ = platform::Time::realtimeSinceStartup();
    return;
  }
  AdvanceClock();
  if (!startSpawn) return;
  const double travel = TravelToLineMs();
  const double hidden = HiddenTravelMs();
  const size_t count = listNotes.size();
  // A loop, so that a long frame releases all the notes it passed.
  while (static_cast<size_t>(noteIdx) < count) {
    const Note& note = listNotes[static_cast<size_t>(noteIdx)];
    const double tripStart = LineTime(note.time) - travel;
    if (laneMs_ < tripStart + hidden) break;
    // A note released late still gets its true trip start and appears further down, on time.
    Release(note, tripStart);
    ++noteIdx;
  }
  if (static_cast<size_t>(noteIdx) >= count) startSpawn = false;
}

float NoteSpawnController::TailLength(float lengthMs) {
  const float speed = GameUtils::GetSpeedOnMilisecond();
  float tail = lengthMs * speed - GameUtils::ConvertHeightWithCurrentScreen(120.0f);
  if (!(tail > 0.0f)) tail = 0.0f;
  return std::min(tail, GameUtils::GetScreeHeight());
}

void NoteSpawnController::Spawn(const Note& note) { Release(note, laneMs_); }

void NoteSpawnController::Release(const Note& note, double tripStartMs) {
  // A note of another lane is dropped here, and Update still moves past it.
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
  // These three come before SetData, which reads the spawner's clock and starts the routine on the
  // host.
  item->pool = pool;
  item->routineHost = this;
  item->spawner = this;
  item->SetData(note.direct, tail, note.length, NoteAnimator, note.charToSwap, tripStartMs);
}

std::string NoteSpawnController::DumpState() const {
  return nlohmann::json{{"startSpawn", startSpawn},
                        {"noteIdx", noteIdx},
                        {"notes", listNotes.size()},
                        {"time", time},
                        {"songZeroMs", songZeroMs}}
      .dump();
}

}  // namespace hymnal
