// A battle played back from its replay is the battle again: the same judgements, the same
// health at every frame of the song and the same result, at 30 and 60 frames a second and with
// an audio offset other than the player's; from the results screen's "Watch replay" too, and
// without paying or saving anything. A replay of a chart that changed is refused.
#include "battle/battle_scene_controller.h"
#include "battle/note_spawn_controller.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"
#include "replay/replay_file.h"
#include "replay/replay_folder.h"
#include "replay/replay_queue.h"

#include "battle_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace hymnal {
namespace {

namespace fs = std::filesystem;
using platform::Key;

constexpr Key LANE_KEYS[4] = {Key::A, Key::S, Key::W, Key::D};
// The shortest battle of the catalogue: 94 s, 241 notes, some of them holds.
const std::string MOD = "stray echo";

struct Frame {
  double songMs;
  float health;
  bool operator==(const Frame&) const = default;
};

// What a battle came to.
struct Outcome {
  std::vector<Frame> curve;  // every frame of the song
  JudgementCounts counts;
  float health = 0.0f;
  bool won = false, lost = false;
};

class ReplayPlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    ReplayQueue::Clear();
    const auto& mods = GameConfig::listSong;
    GameConfig::SelectingModId = static_cast<int>(std::find(mods.begin(), mods.end(), MOD) - mods.begin());
  }
  void TearDown() override {
    h.reset();
    ReplayQueue::Clear();
    GameConfig::ResetToDefaults();
  }
  // A fresh game with the player's stored offset, in the battle.
  void Open(int frameRate, int storedOffsetMs) {
    h.reset();
    h = std::make_unique<platform::SceneHarness>(platform::HarnessOptions{.targetFrameRate = frameRate});
    Store().SetInt(StoredKeys::AUDIO_OFFSET_MS, storedOffsetMs);
    h->Open("BattleScene");
    Attach(frameRate);
  }
  void Attach(int frameRate) {
    h->engine().time().targetFrameRate = frameRate;  // the scene asked for 60
    c = h->Get<BattleSceneController>("Canvas/BattleSceneController");
    ASSERT_NE(c, nullptr);
  }
  bool Ended() const { return c->winCanvas->activeSelf() || c->loseCanvas->activeSelf(); }

  // Runs the battle to its end. With `play`, a player presses the lanes by a fixed pattern:
  // most notes at varied distances from their moment, holds released early, late or not at
  // all, every seventh note left to pass, and a press on an empty lane now and then.
  Outcome Run(bool play) {
    while (!c->startGame) h->Frames(1);  // the lanes' song clock runs from the countdown's end
    struct Press {
      double laneMs;
      int lane;
      bool down;
    };
    std::vector<Press> presses;
    if (play) {
      const NoteSpawnController* lanes = c->noteSpawnController;
      for (size_t i = 0; i < c->song.bfNotes.size(); ++i) {
        const Note& n = c->song.bfNotes[i];
        if (i % 7 == 3) continue;
        const double at = lanes->LineTime(n.time) + static_cast<double>((i * 37) % 241) - 110.0;
        const double held = n.length > 100.0f ? n.length * (0.15 + 0.3 * static_cast<double>(i % 5)) : 40.0;
        presses.push_back({at, n.direct, true});
        presses.push_back({at + held, n.direct, false});
        if (i % 11 == 5) {
          presses.push_back({at + 250.0, (n.direct + 2) % 4, true});
          presses.push_back({at + 300.0, (n.direct + 2) % 4, false});
        }
      }
      std::stable_sort(presses.begin(), presses.end(),
                       [](const Press& a, const Press& b) { return a.laneMs < b.laneMs; });
    }
    Outcome out;
    size_t next = 0;
    const double dt = 1000.0 / h->engine().time().targetFrameRate;
    for (int frame = 0; frame < 60 * 150 && !Ended(); ++frame) {
      // Each press at its own moment between this frame and the next.
      const double laneMs = c->noteSpawnController->laneMs();
      for (; next < presses.size() && presses[next].laneMs <= laneMs + dt; ++next) {
        const double real = h->engine().time().realtimeSinceStartup + (presses[next].laneMs - laneMs) / 1000.0;
        h->engine().InjectEvent(
            {presses[next].down ? platform::InputEventType::KeyDown : platform::InputEventType::KeyUp,
             LANE_KEYS[presses[next].lane],
             {},
             real});
      }
      h->Frames(1);
      out.curve.push_back({c->noteSpawnController->SongTime(), c->health});
    }
    out.counts = c->record.counts();
    out.health = c->health;
    out.won = c->winCanvas->activeSelf();
    out.lost = c->loseCanvas->activeSelf();
    return out;
  }

  static void ExpectSame(const Outcome& played, const Outcome& back, const std::string& where) {
    EXPECT_EQ(back.counts.byLabel, played.counts.byLabel) << where;
    EXPECT_EQ(back.counts.misses, played.counts.misses) << where;
    EXPECT_EQ(back.health, played.health) << where;
    EXPECT_EQ(back.won, played.won) << where;
    EXPECT_EQ(back.lost, played.lost) << where;
    EXPECT_EQ(back.curve.size(), played.curve.size()) << where;
    EXPECT_TRUE(back.curve == played.curve) << where << ": the health curves part";
  }

  int Count(const char* id, const char* status) const { return test::CountProgression(h->dataDir(), id, status); }

  std::unique_ptr<platform::SceneHarness> h;
  BattleSceneController* c = nullptr;
};

TEST_F(ReplayPlaybackTest, AReplayPlaysBackTheSameBattleAtThirtyAndSixtyFramesAndAnotherOffset) {
  const struct {
    int fps;
    int recordedOffsetMs;  // the player's offset when they played
    int viewerOffsetMs;    // the stored offset when the replay is watched
  } rows[] = {{30, 0, 0}, {60, 0, 0}, {60, 35, -80}};
  for (const auto& row : rows) {
    const std::string where = std::to_string(row.fps) + " fps, offset " + std::to_string(row.recordedOffsetMs);
    Open(row.fps, row.recordedOffsetMs);
    const Outcome played = Run(true);
    ASSERT_TRUE(played.won) << where;
    ASSERT_GT(played.counts.misses, 0) << where;
    ASSERT_GT(played.counts[EatType::GOOD] + played.counts[EatType::BAD], 0) << where;
    ASSERT_FALSE(c->replayPath().empty()) << where;
    std::string error;
    const auto replay = ReadReplayFile(c->replayPath(), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->audioOffsetMs, row.recordedOffsetMs);
    ASSERT_TRUE(ReplayQueue::QueueFile(c->replayPath(), &error)) << error;

    Open(row.fps, row.viewerOffsetMs);  // another game, the viewer's
    ASSERT_NE(c->playback(), nullptr) << where;
    const Outcome back = Run(false);
    ExpectSame(played, back, where);
    EXPECT_TRUE(ReplayQueue::Ended());
    // The viewer's offset is theirs again, nothing was paid and no replay of the replay made.
    EXPECT_EQ(Store().GetInt(StoredKeys::AUDIO_OFFSET_MS, 0), row.viewerOffsetMs);
    EXPECT_EQ(Store().GetInt(StoredKeys::GACHA_TOKEN, 0), 0) << where;
    EXPECT_FALSE(fs::exists(ReplayFolder::Path())) << where;
    EXPECT_EQ(Count(("play_song_" + MOD).c_str(), "complete"), 0) << where;
  }
}

// The player's path: the win screen offers the replay just saved and plays it in the same game.
TEST_F(ReplayPlaybackTest, WatchReplayOnTheWinScreenPlaysTheBattleAgainAndPaysNothing) {
  Open(60, 20);
  const Outcome played = Run(true);
  ASSERT_TRUE(played.won);
  const int tokens = Store().GetInt(StoredKeys::GACHA_TOKEN, 0);
  ASSERT_EQ(tokens, BattleSceneController::WIN_TOKENS);
  ASSERT_TRUE(h->Find("ScreenCanvas/winCanvas/panel/btnWatchReplay")->activeInHierarchy());
  Store().SetInt(StoredKeys::AUDIO_OFFSET_MS, -40);  // changed between the battle and its replay
  ASSERT_TRUE(h->Click("ScreenCanvas/winCanvas/panel/btnWatchReplay"));
  for (int i = 0; i < 10 && h->Get<BattleSceneController>("Canvas/BattleSceneController") == c; ++i) h->Frames(1);
  Attach(60);
  ASSERT_NE(c->playback(), nullptr);
  EXPECT_TRUE(h->Find("//txtReplay")->activeInHierarchy());
  const Outcome back = Run(false);
  EXPECT_EQ(back.counts.byLabel, played.counts.byLabel);
  EXPECT_EQ(back.counts.misses, played.counts.misses);
  EXPECT_EQ(back.health, played.health);
  EXPECT_TRUE(back.won);
  EXPECT_EQ(c->noteSpawnController->audioOffsetMs, 20.0f);
  EXPECT_EQ(Store().GetInt(StoredKeys::AUDIO_OFFSET_MS, 0), -40);
  EXPECT_EQ(Store().GetInt(StoredKeys::GACHA_TOKEN, 0), tokens);
  EXPECT_EQ(Count(("play_song_" + MOD).c_str(), "complete"), 1);
  EXPECT_FALSE(h->Find("ScreenCanvas/winCanvas/panel/btnApplyOffset")->activeInHierarchy());
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(ReplayFolder::Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST_F(ReplayPlaybackTest, AReplayOfAChartThatChangedIsRefusedWithTheDifference) {
  Open(60, 0);
  const std::string folder = h->dataDir() + "/elsewhere";
  fs::create_directories(folder);
  std::string text =
      WriteReplay({.modKey = MOD, .chartHash = std::string(64, '0'), .date = "2027-01-04T15:34:51Z"});
  std::ofstream(folder + "/old.replay") << text;
  std::string error;
  EXPECT_FALSE(ReplayQueue::QueueFile(folder + "/old.replay", &error));
  EXPECT_TRUE(error.starts_with("replay " + folder + "/old.replay was made with another chart of \"" + MOD + "\""))
      << error;
  EXPECT_FALSE(ReplayQueue::HasQueued());
  std::ofstream(folder + "/cut.replay") << text.substr(0, text.size() / 2);
  EXPECT_FALSE(ReplayQueue::QueueFile(folder + "/cut.replay", &error));
  EXPECT_EQ(error, "replay " + folder + "/cut.replay is cut short in its header");
  EXPECT_FALSE(ReplayQueue::HasQueued());
}

}  // namespace
}  // namespace hymnal
