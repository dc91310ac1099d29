// The spawner and the falling notes on bare lanes: the lane clock, placement by time, the three
// state tests, pause, and the signals the notes raise.
#include "battle_test_support.h"

#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hymnal {
namespace {

using test::MakeNote;

const platform::SceneRegistration LANES("BattleTestLanes", &test::BuildTestLanes);

class NoteLanesTest : public ::testing::Test {
 protected:
  void Open(glm::ivec2 screen = {1080, 1920}) {
    GameConfig::ResetToDefaults();
    signals.reset();
    h.reset();  // one engine at a time
    h = std::make_unique<platform::SceneHarness>(
        platform::HarnessOptions{.screen = screen, .targetFrameRate = 60});
    h->Open("BattleTestLanes");
    h->Frames(1);  // the lane clock starts on the spawner's first frame
    spawner = test::Spawner();
    ASSERT_NE(spawner, nullptr);
    signals = std::make_unique<test::SignalRecorder>();
  }
  void TearDown() override {
    signals.reset();
    h.reset();
    GameConfig::ResetToDefaults();
  }
  // Frames until the predicate holds (at most limit); false when it never did.
  template <typename F>
  bool FramesUntil(F done, int limit = 1000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      h->Frames(1);
    }
    return done();
  }
  float Step() const { return 2.0f * GameUtils::GetScreeHeight() / GameUtils::TimeToMove / 60.0f; }

  std::unique_ptr<platform::SceneHarness> h;
  NoteSpawnController* spawner = nullptr;
  std::unique_ptr<test::SignalRecorder> signals;
};

TEST_F(NoteLanesTest, TailLengthAndTypeOnEveryScreen) {
  struct Row {
    glm::ivec2 screen;
    float lengthMs, tail;
    NoteItemType type;
  };
  for (Row r :
       {Row{{1080, 1920}, 0.0f, 0.0f, NoteItemType::SHORT}, Row{{1080, 1920}, 93.75f, 0.0f, NoteItemType::SHORT},
        Row{{1080, 1920}, 200.0f, 136.0f, NoteItemType::LONG},
        Row{{1080, 1920}, 2000.0f, 1920.0f, NoteItemType::LONG},  // capped at H
        Row{{1080, 2400}, 93.75f, 0.0f, NoteItemType::SHORT},
        Row{{1080, 2400}, 200.0f, 170.0f, NoteItemType::LONG},
        Row{{1536, 2048}, 200.0f, 136.0f, NoteItemType::LONG}}) {
    Open(r.screen);
    spawner->Spawn(MakeNote(0.0f, 1, r.lengthMs));
    ASSERT_EQ(signals->added.size(), 1u);
    NoteItem* note = signals->added[0];
    EXPECT_NEAR(note->length, r.tail, 1e-3) << r.screen.y << " high, " << r.lengthMs << " ms";
    EXPECT_EQ(note->type, r.type) << r.lengthMs << " ms";
    EXPECT_EQ(note->duration, r.lengthMs);
    EXPECT_EQ(note->status, NoteItemStatus::MOVING);
    EXPECT_EQ(note->tail->transform()->sizeDelta().y, note->length);
    // Converted design lengths are fixed times of travel on every screen.
    EXPECT_FLOAT_EQ(GameUtils::ConvertHeightWithCurrentScreen(120.0f) / GameUtils::GetSpeedOnMilisecond(), 93.75f);
  }
}

// Every due note leaves on the same frame, and each is drawn where the lane clock puts it: on
// the hit line at its chart time after the lead-in.
TEST_F(NoteLanesTest, DueNotesLeaveTogetherPlacedByTheirTime) {
  Open();
  spawner->StartSpawn({MakeNote(-5.0f, 2), MakeNote(0.0f, 0), MakeNote(0.0f, 1), MakeNote(40.0f, 3)}, 1500.0);
  const double speed = 2.0 * 1920.0 / 3000.0;
  const double travel = 1825.0 / speed;  // 1425.78 ms from the anchor to the line
  auto expectPlacedByTime = [&] {
    for (size_t i = 0; i < signals->added.size(); ++i) {
      const NoteItem* note = signals->added[i];
      const double chart = std::array<double, 4>{-5.0, 0.0, 0.0, 40.0}[i];
      EXPECT_DOUBLE_EQ(note->lineTime(), spawner->songZeroMs + chart);
      EXPECT_NEAR(note->position(), -(spawner->laneMs() - (note->lineTime() - travel)) * speed, 1e-2) << i;
    }
  };
  // Due 74.2 ms (and 69.2 ms) after the start: the fifth frame at 60 a second.
  h->Frames(4);
  EXPECT_TRUE(signals->added.empty());
  h->Frames(1);
  ASSERT_EQ(signals->added.size(), 3u);  // the chord leaves whole
  EXPECT_EQ(signals->added[1]->position(), signals->added[2]->position());
  expectPlacedByTime();
  h->Frames(2);
  ASSERT_EQ(signals->added.size(), 4u);
  EXPECT_FALSE(spawner->startSpawn);
  EXPECT_EQ(signals->added[1]->gameObject()->transform()->parent()->gameObject()->name, "listTrans0");
  expectPlacedByTime();

  NoteItem* onBeat = signals->added[1];
  ASSERT_TRUE(FramesUntil([&] { return onBeat->position() <= test::HitLine(); }));
  expectPlacedByTime();
  EXPECT_GE(spawner->SongTime(), 0.0);
  EXPECT_LT(spawner->SongTime(), 1000.0 / 60.0);
  EXPECT_NEAR(signals->added[3]->position() - onBeat->position(), 40.0 * speed, 1e-2);
}

TEST_F(NoteLanesTest, PauseFreezesNotesSpawnerAndStates) {
  Open();
  spawner->StartSpawn({MakeNote(0.0f, 0), MakeNote(400.0f, 1)}, 1500.0);
  h->Frames(10);
  ASSERT_EQ(signals->added.size(), 1u);
  NoteItem* note = signals->added[0];
  GameConfig::BattlePause = true;
  const float y = note->position();
  const float clock = spawner->time;
  note->SetPosition(-1700.0f);  // past the line where it would become hittable
  h->Frames(60);
  EXPECT_EQ(note->position(), -1700.0f);
  EXPECT_EQ(note->status, NoteItemStatus::MOVING);
  EXPECT_EQ(spawner->time, clock);
  EXPECT_EQ(signals->added.size(), 1u);

  note->SetPosition(y);
  GameConfig::BattlePause = false;
  h->Frames(1);
  EXPECT_NEAR(note->position(), y - Step(), 1e-3);  // on from where it stood
  EXPECT_GT(spawner->time, clock);
}

TEST_F(NoteLanesTest, SwapRaisedOnceWhenHittableAndMissRaisedOnce) {
  Open();
  spawner->StartSpawn({MakeNote(0.0f, 2, 0.0f, "BoxBf"), MakeNote(0.0f, 3)}, 1500.0);
  h->Frames(5);
  ASSERT_EQ(signals->added.size(), 2u);
  NoteItem* swapping = signals->added[0];
  NoteItem* plain = signals->added[1];
  const float caneatLine = -(GameUtils::GetScreeHeight() - 310.0f);
  ASSERT_TRUE(FramesUntil([&] { return swapping->status == NoteItemStatus::CANEAT; }));
  // The state and the place come from the same frame's lane time.
  EXPECT_LE(swapping->position(), caneatLine + 1e-2);
  EXPECT_GT(swapping->position(), caneatLine - Step() - 1e-2);
  EXPECT_EQ(signals->swaps, std::vector<std::string>{"BoxBf"});

  // Never tapped: each short note is missed once, below the line, and leaves the lane.
  ASSERT_TRUE(FramesUntil([&] { return signals->removed.size() == 2; }));
  EXPECT_EQ(signals->removed, (std::vector<int>{2, 3}));
  EXPECT_EQ(swapping->status, NoteItemStatus::MISS);
  EXPECT_FALSE(plain->gameObject()->activeSelf());
  h->Frames(200);
  EXPECT_EQ(signals->removed.size(), 2u);
  EXPECT_EQ(signals->swaps.size(), 1u);
}

TEST_F(NoteLanesTest, HeldNoteReleasesItselfEveryFrameUntilLetGo) {
  Open();
  spawner->Spawn(MakeNote(0.0f, 1, 500.0f));
  NoteItem* note = signals->added.at(0);
  ASSERT_TRUE(FramesUntil([&] { return note->status == NoteItemStatus::CANEAT; }));
  note->status = NoteItemStatus::EATING;  // as a press does
  const float tailEndAtLine = test::HitLine() - note->length;
  ASSERT_TRUE(FramesUntil([&] { return !signals->eaten.empty(); }));
  EXPECT_LE(note->position(), tailEndAtLine + 1e-2);
  EXPECT_GT(note->position(), tailEndAtLine - Step() - 1e-2);

  h->Frames(4);
  EXPECT_EQ(signals->eaten, (std::vector<int>{1, 1, 1, 1, 1}));  // every frame
  signals->onEaten = [note](int) {
    note->status = NoteItemStatus::ATE;
    note->ReturnToPool();
  };
  h->Frames(5);
  EXPECT_EQ(signals->eaten.size(), 6u);
  EXPECT_TRUE(signals->removed.empty());
}

TEST_F(NoteLanesTest, HoldLongerThanTheTravelCountsAsMissedAtItsEnd) {
  Open();
  spawner->Spawn(MakeNote(0.0f, 0, 2000.0f));
  NoteItem* note = signals->added.at(0);
  EXPECT_EQ(note->length, GameUtils::GetScreeHeight());
  ASSERT_TRUE(FramesUntil([&] { return !note->travelling(); }, 400));
  EXPECT_GE(note->elapsed(), GameUtils::TimeToMove);
  EXPECT_EQ(signals->removed, std::vector<int>{0});
  EXPECT_EQ(note->status, NoteItemStatus::MISS);
  EXPECT_FALSE(note->gameObject()->activeSelf());
  h->Frames(30);
  EXPECT_EQ(signals->removed.size(), 1u);
}

TEST_F(NoteLanesTest, ArrowsTakeTheStoredSkinAndPooledNotesStartClean) {
  Open();
  Store().SetInt(StoredKeys::NOTE, 11);
  h->Open("BattleTestLanes");  // the skin is read when the notes are made
  spawner = test::Spawner();
  spawner->Spawn(MakeNote(0.0f, 1, 500.0f, "BoxBf"));
  NoteItem* note = signals->added.at(0);
  EXPECT_FLOAT_EQ(note->arrow->transform()->localScale().x, 1.6f);
  EXPECT_EQ(note->arrow->currentState(), "Note11 1 click");
  EXPECT_EQ(note->tail->currentState(), "Tail11 1");

  note->status = NoteItemStatus::ATE;
  note->ReturnToPool();
  spawner->Spawn(MakeNote(0.0f, 3));
  NoteItem* again = signals->added.at(1);
  EXPECT_EQ(again, note);  // the same pooled object
  EXPECT_EQ(again->status, NoteItemStatus::MOVING);
  EXPECT_EQ(again->type, NoteItemType::SHORT);
  EXPECT_EQ(again->length, 0.0f);
  EXPECT_EQ(again->charToSwap, "");
  EXPECT_EQ(again->position(), 0.0f);
  EXPECT_EQ(again->arrow->currentState(), "Note11 3 click");
}

}  // namespace
}  // namespace hymnal
