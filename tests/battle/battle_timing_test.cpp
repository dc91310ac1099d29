// The battle judges each press at its own moment: the label a press gets is the one its time
// from the note's moment on the line gives, whatever the frame rate, the frame phase or the
// screen height; chords and the beat of the music alike.
#include "battle/battle_rules.h"
#include "battle/battle_scene_controller.h"
#include "battle/note_item.h"
#include "battle/note_spawn_controller.h"
#include "charts/note.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object_pool.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"

#include <gtest/gtest.h>

#include <optional>

namespace hymnal {
namespace {

using platform::Key;

constexpr Key LANE_KEYS[4] = {Key::A, Key::S, Key::W, Key::D};

Note MakeChartNote(int lane, float timeMs = 0.0f) {
  Note n;
  n.time = timeMs;
  n.direct = lane;
  return n;
}

class BattleTimingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    GameConfig::SelectingModId = 12;  // "stray echo"
  }
  void TearDown() override {
    h.reset();
    GameConfig::ResetToDefaults();
  }
  void Open(int frameRate, int screenHeight) {
    h.reset();
    h = std::make_unique<platform::SceneHarness>(
        platform::HarnessOptions{.screen = {1080, screenHeight}, .targetFrameRate = frameRate});
    h->Open("BattleScene");
    h->engine().time().targetFrameRate = frameRate;
    c = h->Get<BattleSceneController>("Canvas/BattleSceneController");
    ASSERT_NE(c, nullptr);
  }
  NoteSpawnController* Lanes() const { return c->noteSpawnController; }
  // Steps to the last frame at or before lane time ms, then presses (or releases) the lane's
  // key at exactly ms: the event is read with the next frame.
  void KeyAt(int lane, double ms, platform::InputEventType type = platform::InputEventType::KeyDown) {
    const double dt = 1000.0 / h->engine().time().targetFrameRate;
    while (Lanes()->laneMs() + dt <= ms) h->Frames(1);
    const double real = h->engine().time().realtimeSinceStartup + (ms - Lanes()->laneMs()) / 1000.0;
    h->engine().InjectEvent({type, LANE_KEYS[lane], {}, real});
    h->Frames(1);
  }
  // The label last shown on the lane, if one showed since `before` labels were free.
  std::optional<EatType> LastLabel(int lane, int freeBefore) const {
    platform::ObjectPool* pool = c->listPoolEatEffect[static_cast<size_t>(lane)];
    if (pool->inactiveCount() >= freeBefore) return std::nullopt;
    platform::Transform* labels = pool->transform();
    const auto* image = labels->GetChild(labels->childCount() - 1)->gameObject()->GetComponent<platform::Image>();
    for (size_t t = 0; t < 4; ++t)
      if (image->sprite == c->listEatEffectSprite[t]) return static_cast<EatType>(t);
    return std::nullopt;
  }

  std::unique_ptr<platform::SceneHarness> h;
  BattleSceneController* c = nullptr;
};

TEST_F(BattleTimingTest, LabelIsTheOneThePressTimeGivesAtEveryRateAndHeight) {
  struct Row {
    double offsetMs;  // press minus the note's moment on the line
    std::optional<EatType> want;
    float health;
  };
  std::vector<Row> rows;
  const struct {
    double bound;
    EatType on, after;
    float onHealth, afterHealth;
  } bounds[] = {{BattleRules::SICK_MS, EatType::SICK, EatType::GOOD, 0.2f, 0.1f},
                {BattleRules::GOOD_MS, EatType::GOOD, EatType::BAD, 0.1f, -0.02f},
                {BattleRules::BAD_MS, EatType::BAD, EatType::SHIT, -0.02f, -0.05f}};
  rows.push_back({0.0, EatType::SICK, 0.2f});
  for (const auto& b : bounds)
    for (double side : {-1.0, 1.0}) {
      rows.push_back({side * (b.bound - 0.3), b.on, b.onHealth});
      rows.push_back({side * b.bound, b.on, b.onHealth});
      rows.push_back({side * (b.bound + 0.3), b.after, b.afterHealth});
    }
  rows.push_back({160.0, EatType::SHIT, -0.05f});   // late, not yet missed
  rows.push_back({-167.0, EatType::SHIT, -0.05f});  // early, just hittable
  rows.push_back({-169.0, std::nullopt, 0.0f});     // too early: only the receptor answers
  for (int rate : {30, 60})
    for (int height : {1920, 2400}) {
      Open(rate, height);
      c->song.bfNotes.clear();  // the lanes carry only the notes placed here
      int lane = 0;
      for (const Row& r : rows) {
        lane = (lane + 1) % 4;
        Lanes()->Spawn(MakeChartNote(lane));
        NoteItem* note = c->listNoteItem[static_cast<size_t>(lane)].back();
        const int freeLabels = c->listPoolEatEffect[static_cast<size_t>(lane)]->inactiveCount();
        const float health = c->health;
        KeyAt(lane, note->lineTime() + r.offsetMs);
        const std::string where = std::to_string(rate) + " fps, " + std::to_string(height) + " high, " +
                                  std::to_string(r.offsetMs) + " ms";
        EXPECT_EQ(LastLabel(lane, freeLabels), r.want) << where;
        EXPECT_NEAR(c->health - health, r.health, 1e-5) << where;
        KeyAt(lane, Lanes()->laneMs(), platform::InputEventType::KeyUp);
        if (!r.want) {  // still there: hit it on its moment to clear the lane
          KeyAt(lane, note->lineTime());
          KeyAt(lane, Lanes()->laneMs(), platform::InputEventType::KeyUp);
        }
      }
    }
}

TEST_F(BattleTimingTest, ChordPressedOnItsMomentIsFourSick) {
  for (int rate : {30, 60}) {
    Open(rate, 1920);
    c->song.bfNotes = {MakeChartNote(0, 2000.0f), MakeChartNote(1, 2000.0f), MakeChartNote(2, 2000.0f),
                       MakeChartNote(3, 2000.0f)};
    h->Seconds(7.8);  // 2.19 s after the countdown the notes come into view together
    std::array<NoteItem*, 4> chord{};
    for (size_t lane = 0; lane < 4; ++lane) {
      ASSERT_EQ(c->listNoteItem[lane].size(), 1u) << rate;
      chord[lane] = c->listNoteItem[lane].front();
      EXPECT_EQ(chord[lane]->position(), chord[0]->position());
    }
    const double moment = chord[0]->lineTime();
    const double dt = 1000.0 / rate;
    while (Lanes()->laneMs() + dt <= moment) h->Frames(1);
    const double real = h->engine().time().realtimeSinceStartup + (moment - Lanes()->laneMs()) / 1000.0;
    for (Key key : LANE_KEYS) h->engine().InjectEvent({platform::InputEventType::KeyDown, key, {}, real});
    const int free = c->listPoolEatEffect[0]->inactiveCount();
    h->Frames(1);
    EXPECT_NEAR(c->health, 5.8f, 1e-5) << rate;
    for (int lane = 0; lane < 4; ++lane)
      EXPECT_EQ(LastLabel(lane, free), EatType::SICK) << rate << " lane " << lane;
  }
}

// A note meets the line when the music plays its chart time: a press on that moment of the
// audio clock is SICK, with no lag from the note's travel.
TEST_F(BattleTimingTest, PressOnTheBeatOfTheMusicIsSick) {
  Open(60, 1920);
  const float beat = 3000.0f;
  c->song.bfNotes = {MakeChartNote(1, beat)};
  h->Seconds(9.0);  // the note left 2.92 s after the countdown
  ASSERT_TRUE(c->voice->isPlaying());
  ASSERT_EQ(c->listNoteItem[1].size(), 1u);
  NoteItem* note = c->listNoteItem[1].front();
  // Step until the music has played the beat; press at the moment it did, by the audio clock.
  // Between frames the music reads the position the next frame starts from.
  const double dt = 1000.0 / 60.0;
  while (c->voice->time() * 1000.0 < beat) {
    EXPECT_NEAR(Lanes()->SongTime() + dt, c->voice->time() * 1000.0, 0.5);  // the lanes keep to the music
    h->Frames(1);
  }
  const double past = c->voice->time() * 1000.0 - beat;
  EXPECT_NEAR(Lanes()->LineTime(beat), note->lineTime(), 1e-6);
  const double nextFrame = h->engine().time().realtimeSinceStartup + dt / 1000.0;
  h->engine().InjectEvent({platform::InputEventType::KeyDown, LANE_KEYS[1], {}, nextFrame - past / 1000.0});
  const int free = c->listPoolEatEffect[1]->inactiveCount();
  h->Frames(1);
  EXPECT_EQ(LastLabel(1, free), EatType::SICK);
  EXPECT_NEAR(c->health, 5.2f, 1e-5);
}

// A device that plays late by the stored offset: a press that late after the beat, on the
// audio clock, is SICK; without the offset it would be far out.
TEST_F(BattleTimingTest, StoredAudioOffsetShiftsTheMomentOfANote) {
  Open(60, 1920);
  const int offsetMs = 120;
  Store().SetInt(StoredKeys::AUDIO_OFFSET_MS, offsetMs);
  const float beat = 3000.0f;
  c->song.bfNotes = {MakeChartNote(1, beat)};
  h->Seconds(9.0);
  ASSERT_EQ(Lanes()->audioOffsetMs, static_cast<float>(offsetMs));
  ASSERT_EQ(c->listNoteItem[1].size(), 1u);
  NoteItem* note = c->listNoteItem[1].front();
  const double dt = 1000.0 / 60.0;
  while (c->voice->time() * 1000.0 < beat + offsetMs) h->Frames(1);
  const double past = c->voice->time() * 1000.0 - (beat + offsetMs);
  EXPECT_NEAR(Lanes()->LineTime(beat), note->lineTime(), 1e-6);
  const double nextFrame = h->engine().time().realtimeSinceStartup + dt / 1000.0;
  h->engine().InjectEvent({platform::InputEventType::KeyDown, LANE_KEYS[1], {}, nextFrame - past / 1000.0});
  const int free = c->listPoolEatEffect[1]->inactiveCount();
  h->Frames(1);
  EXPECT_EQ(LastLabel(1, free), EatType::SICK);
}

}  // namespace
}  // namespace hymnal
