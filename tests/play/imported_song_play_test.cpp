// An imported song played as a player reaches it: start-up, its entry under "Your songs" at
// the hard chart and PLAY (the song handed over beside the selected mod), then the battle button, every step
// through the scene switcher. Its own file is the voice track, there is no instrumental, and its progress has keys
// of its own.
#include "battle/battle_scene_controller.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "import/imported_selection.h"
#include "import/song_import.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"
#include "play/play_scene_controller.h"
#include "services/iron_source_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace hymnal {
namespace {
namespace fs = std::filesystem;

TEST(ImportedSongPlay, PlaysItsOwnChartAndFileInThePlaySceneAndTheBattle) {
  GameConfig::ResetToDefaults();
  const fs::path dataDir = fs::temp_directory_path() / ("hymnal-imported-play-" + std::to_string(getpid()));
  fs::remove_all(dataDir);
  ImportResult imported = ImportSong((fs::path(HYMNAL_RESOURCE_DIR) / "Prefabs/Musics/stray echo.ogg").string(),
                                     "My Echo", dataDir.string());
  ASSERT_TRUE(imported.song) << imported.error;
  const ImportedSong& song = *imported.song;
  const std::string key = IMPORTED_KEY_PREFIX + song.id;
  const std::string catalogueKey = GameConfig::listSong[0];
  {
    platform::SceneHarness h({.dataDir = dataDir.string()});
    h.Open("Start");
    IronSourceManager::instance()->isTest = true;  // no interstitial between the scenes
    h.Seconds(2.0);
    ASSERT_EQ(h.engine().activeSceneName(), "SelectMod");
    const int catalogueBgMusic = h.engine().prefs().GetInt(StoredKeys::UnlockBgMusic(catalogueKey), 0);
    h.engine().prefs().SetInt(StoredKeys::UnlockBf(key), 1);  // the second singer, as an ad would
    GameConfig::SelectingModId = 1;  // another mod was played last
    ASSERT_TRUE(h.Drag("Canvas/modList", {0.0f, 3000.0f}, 0.3));  // to the list's end
    ASSERT_TRUE(h.Click("Canvas/modList/content/" + key + "/difficulty/hard"));
    EXPECT_EQ(GameConfig::SelectingImportedSong, song.id);
    EXPECT_EQ(GameConfig::SelectingImportedDifficulty, 2);
    // The song is sung by the default characters, not the mod chosen before it.
    EXPECT_EQ(GameConfig::SelectedDadChar(), GameConfig::listChar[0]);
    EXPECT_EQ(GameConfig::SelectedBfChar(), GameConfig::listBfChar[0]);
    ASSERT_TRUE(h.Click("//btnPlay"));
    h.Seconds(3.0);
    ASSERT_EQ(h.engine().activeSceneName(), "PlayScene");

    auto* play = h.Get<PlaySceneController>("PlaySceneController");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->chartFailed);
    EXPECT_EQ(play->txtSongName->text, "My Echo");
    EXPECT_EQ(play->song.dadNoteCount + play->song.bfNoteCount, song.notes.at("hard"));
    ASSERT_NE(play->voice->clip(), nullptr);
    EXPECT_NEAR(play->voice->clip()->length(), song.seconds, 0.1);
    EXPECT_EQ(play->inst->clip(), nullptr);
    // No instrumental to unlock: stored under the song's own key, the mod's left alone.
    EXPECT_EQ(h.engine().prefs().GetInt(StoredKeys::UnlockBgMusic(key), 0), 1);
    EXPECT_EQ(h.engine().prefs().GetInt(StoredKeys::UnlockBgMusic(catalogueKey), 0), catalogueBgMusic);

    ASSERT_TRUE(h.Click("//btnBattle"));
    h.Seconds(2.0);
    ASSERT_EQ(h.engine().activeSceneName(), "BattleScene");
    auto* battle = h.Get<BattleSceneController>("Canvas/BattleSceneController");
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(int(battle->song.dadNotes.size() + battle->song.bfNotes.size()), song.notes.at("hard"));
    EXPECT_FALSE(battle->song.bfNotes.empty());
    ASSERT_NE(battle->voice->clip(), nullptr);
    EXPECT_NEAR(battle->voice->clip()->length(), song.seconds, 0.1);
    EXPECT_EQ(battle->inst->clip(), nullptr);
    EXPECT_EQ(battle->modKey(), key);
    auto* title = h.Get<platform::Text>("//hud/txtSong");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "My Echo");
  }
  GameConfig::ResetToDefaults();
  fs::remove_all(dataDir);
}

// A handed-over song that is gone shows the chart message instead of a catalogue song.
TEST(ImportedSongPlay, AMissingSongShowsTheChartMessage) {
  GameConfig::ResetToDefaults();
  GameConfig::SelectingImportedSong = "0123456789abcdef";
  {
    platform::SceneHarness h;
    h.Open("PlayScene");
    h.Seconds(1.0);
    auto* play = h.Get<PlaySceneController>("PlaySceneController");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->chartFailed);
    EXPECT_EQ(play->voice->clip(), nullptr);
    GameConfig::Next();  // stepping to a mod leaves the imported song
    EXPECT_EQ(GameConfig::SelectingImportedSong, "");
  }
  GameConfig::ResetToDefaults();
}

}  // namespace
}  // namespace hymnal
