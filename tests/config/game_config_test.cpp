/*
 * Checks what a launch writes to the store and what it loads into the static GameConfig fields,
 * how the selected mod moves through the list, and what a dump shows of both. GameConfig is shared
 * by the whole process, so the fixture resets it before and after each test. Most launch tests use
 * an in-memory store; the restart and dump tests use the harness's Store() instead. SeedLaunch has
 * to run before loaded settings are checked, since it carries stored values into the fields.
 */
#include "config/game_config.h"
#include "config/launch_seeding.h"
#include "config/stored_keys.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>

namespace hymnal {
namespace {

using platform::Prefs;

class GameConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { GameConfig::ResetToDefaults(); }
  void TearDown() override { GameConfig::ResetToDefaults(); }
  Prefs store;  // not opened: values live in memory
};

TEST_F(GameConfigTest, FirstLaunchOnAnEmptyStore) {
  SeedLaunch(store);
  for (const char* key : {"background", "note", "effect"}) {
    EXPECT_TRUE(store.HasKey(key)) << key;
    // The fallback of -1 tells a key stored as 0 from a key that is missing.
    EXPECT_EQ(store.GetInt(key, -1), 0) << key;
  }
  for (const char* key :
       {"background0_unlock", "note0_unlock", "effect0_unlock", "hollow hymn blue", "hollow hymn blue_unlockBf",
        "hollow hymn blue_unlockBfTest1", "hollow hymn blue_unlockBgMusic"})
    EXPECT_EQ(store.GetInt(key, 0), 1) << key;
  // Only the default mod is unlocked, and nothing else is written.
  EXPECT_FALSE(store.HasKey("hollow hymn green"));
  EXPECT_FALSE(store.HasKey("background1_unlock"));
  EXPECT_FALSE(store.HasKey("GachaToken"));

  // The field holds 5 although no GachaToken key was written: a default stays in memory and is not
  // stored by the launch.
  EXPECT_EQ(GameConfig::GachaToken, 5);
  EXPECT_TRUE(GameConfig::TurnOnBgMusic);
  EXPECT_TRUE(GameConfig::EquiptOnGacha);
  // One position for each of the 13 mods, all at the start.
  EXPECT_EQ(GameConfig::listPlayingDadSectionIdx, std::vector<int>(13, 0));
  EXPECT_EQ(GameConfig::listPlayingBfSectionIdx, std::vector<int>(13, 0));
  EXPECT_TRUE(GameConfig::listNewSongs.empty());
}

TEST_F(GameConfigTest, LaterLaunchKeepsChoicesButOwnsTheDefaultSkinsAgain) {
  // Set before the launch, these stand for an earlier session: the chosen background 3 must
  // survive, while the lock on background 0 must be undone.
  store.SetInt("background", 3);
  store.SetInt("background0_unlock", 0);
  store.SetInt("GachaToken", 42);
  store.SetInt("EquiptOnGacha", 0);
  // Lists of new items live in memory, so the launch empties this one whatever it held.
  GameConfig::listNewBg = {2};
  SeedLaunch(store);
  EXPECT_EQ(store.GetInt("background"), 3);
  EXPECT_EQ(store.GetInt("background0_unlock"), 1);
  EXPECT_EQ(GameConfig::GachaToken, 42);
  EXPECT_FALSE(GameConfig::EquiptOnGacha);
  EXPECT_TRUE(GameConfig::listNewBg.empty());
}

TEST_F(GameConfigTest, MusicSwitchIsOnOnlyForOne) {
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (auto [stored, on] : cases) {
    // The same store is seeded again in each round, so every launch must read the switch afresh
    // and not keep the previous result.
    store.SetInt("TurnOnBgMusic", stored);
    SeedLaunch(store);
    EXPECT_EQ(GameConfig::TurnOnBgMusic, on) << stored;
  }
}

TEST_F(GameConfigTest, NavigationWrapsAroundTheCatalogue) {
  struct Case {
    int from;
    void (*step)();
    int to;
  };
  // The 13 mods have the indices 0 to 12. An index below 0 goes to the last mod and is not taken
  // modulo 13: -7 gives 12, where a modulo would give 6.
  const Case cases[] = {
      {0, &GameConfig::Prev, 12},
      {12, &GameConfig::Next, 0},
      {5, &GameConfig::Next, 6},
      {13, &GameConfig::UpdateSelectedMod, 0},
      {-7, &GameConfig::UpdateSelectedMod, 12},
      {12, &GameConfig::NextBattle, 0},
      {0, &GameConfig::PrevBattle, 12},
  };
  for (const Case& c : cases) {
    // Set directly, since the steps take no argument and work on this shared field.
    GameConfig::SelectingModId = c.from;
    c.step();
    EXPECT_EQ(GameConfig::SelectingModId, c.to) << "from " << c.from;
  }
  // The battle steps pass over mods without a Bf side.
  GameConfig::listBfChar[1] = "";
  GameConfig::listBfChar[2] = "";
  GameConfig::SelectingModId = 0;
  // From 0 the step passes 1 and 2, whose Bf names are empty, and stops at 3; the step back passes
  // the same two.
  GameConfig::NextBattle();
  EXPECT_EQ(GameConfig::SelectingModId, 3);
  GameConfig::PrevBattle();
  EXPECT_EQ(GameConfig::SelectingModId, 0);
}

// A restart forgets the in-memory section positions but keeps what the store holds.
TEST_F(GameConfigTest, RestartKeepsStoredProgressAndForgetsPositions) {
  // The process id keeps test runs at the same time out of each other's directory.
  std::string dir =
      (std::filesystem::temp_directory_path() / ("hymnal-config-restart-" + std::to_string(getpid()))).string();
  // Clears what an earlier run with the same process id may have left.
  std::filesystem::remove_all(dir);
  {
    // The inner block ends this harness before the second one opens the same directory.
    platform::SceneHarness h({.dataDir = dir});
    SeedLaunch(Store());
    // The same number goes to the field and, below, to the store, so that after the restart the
    // two can be told apart: 0 in memory, 4 stored.
    GameConfig::listPlayingDadSectionIdx[0] = 4;
    Store().SetInt(StoredKeys::LastestDadSection("hollow hymn blue"), 4);
    Store().SetInt(StoredKeys::LastestBfNote("hollow hymn blue"), 37);
  }
  // Static fields outlive the harness, so without this reset the old position would still be
  // there.
  GameConfig::ResetToDefaults();  // a new process
  {
    platform::SceneHarness h({.dataDir = dir});
    SeedLaunch(Store());
    EXPECT_EQ(GameConfig::listPlayingDadSectionIdx[0], 0);
    EXPECT_EQ(Store().GetInt(StoredKeys::LastestDadSection("hollow hymn blue")), 4);
    EXPECT_EQ(Store().GetInt(StoredKeys::LastestBfNote("hollow hymn blue")), 37);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(GameConfigTest, DumpShowsEveryFieldAndTheWrittenKeys) {
  platform::SceneHarness h;
  SeedLaunch(Store());
  // Changed after the launch, so the dump has to show the current value and not the one loaded at
  // the start.
  GameConfig::LastScene = "SelectMod";
  Store().SetInt(StoredKeys::UnlockBgMusic("stray echo"), 1);
  auto dump = nlohmann::json::parse(h.Dump());

  const auto& config = dump["gameConfig"];
  for (const char* field : {"listSong",
                            "listChar",
                            "listBfChar",
                            "haveBgMusic",
                            "listCharToSwap",
                            "listCharx0d4",
                            "listPlayingDadSectionIdx",
                            "listNewEffects",
                            "BgSkin",
                            "NoteSkin",
                            "EffectSkin",
                            "verIdxMin",
                            "verIdxMax",
                            "songDefaultUnlock",
                            "GachaToken",
                            "SelectingModId",
                            "TurnOnBgMusic",
                            "TurnOnBf",
                            "EquiptOnGacha",
                            "OnTest2",
                            "LastScene",
                            "BattlePause"})
    EXPECT_TRUE(config.contains(field)) << field;
  // The token count shows among the fields but not among the stored keys below, because it is
  // still the unwritten default.
  EXPECT_EQ(config["GachaToken"], 5);
  EXPECT_EQ(config["LastScene"], "SelectMod");
  EXPECT_EQ(config["listSong"][12], "stray echo");

  const auto& keys = dump["storedKeys"];
  EXPECT_EQ(keys["hollow hymn blue_unlockBf"], 1);
  EXPECT_EQ(keys["stray echo_unlockBgMusic"], 1);
  EXPECT_EQ(keys["background"], 0);
  // contains is used because keys is const, and operator[] on a const json object must not be
  // given a missing key.
  EXPECT_FALSE(keys.contains("hollow hymn green"));
  EXPECT_FALSE(keys.contains("GachaToken"));
}

}  // namespace
}  // namespace hymnal
