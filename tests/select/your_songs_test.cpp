// The player's own songs in the mod selection, reached as a player reaches them (start-up and
// the scene switcher): listed under "Your songs" after a restart and never in the catalogue,
// chosen by tap or by Up/Down and played through PLAY, and added by a dropped or typed file.
#include "select/your_songs.h"
#include "config/game_config.h"
#include "import/imported_selection.h"
#include "import/song_import.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/wav_writer.h"
#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"
#include "platform/harness/script.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "play/play_scene_controller.h"
#include "select/imported_song_item.h"
#include "select/select_mod_item.h"
#include "select/select_mod_scene_controller.h"
#include "select/song_adder.h"
#include "services/iron_source_manager.h"
#include "shell/toast.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace hymnal {
namespace {
namespace fs = std::filesystem;
using platform::Key;

const std::string CONTENT = "Canvas/modList/content/";

// A recording from the game's own resources stands in for a player's file. It is also a catalogue
// mod's track, so the tests can tell the imported copy from the mod of the same name.
std::string Song() { return (fs::path(HYMNAL_RESOURCE_DIR) / "Prefabs/Musics/stray echo.ogg").string(); }

// Filters by visibility, not by component, so the "yourSongs" heading and the imported rows are
// counted too, while the hidden "txtNoSongs" line is left out.
std::vector<std::string> ListOrder(platform::SceneHarness& h) {
  std::vector<std::string> names;
  for (platform::Transform* child : h.Find("Canvas/modList/content")->transform()->children())
    if (child->gameObject()->activeSelf()) names.push_back(child->gameObject()->name);
  return names;
}

// There is no harness member here. Each harness test builds its own on dataDir, so songs can be
// put there before start-up and survive from one run of the game to the next.
class YourSongsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    // The process id keeps test processes running side by side out of each other's folder.
    // Clearing it first removes what an aborted run with the same id may have left.
    dataDir = fs::temp_directory_path() / ("hymnal-your-songs-" + std::to_string(getpid()));
    fs::remove_all(dataDir);
  }
  void TearDown() override {
    GameConfig::ResetToDefaults();
    fs::remove_all(dataDir);
  }

  // From start-up to the mod selection, as the game opens.
  SelectModSceneController* Arrive(platform::SceneHarness& h) {
    h.Open("Start");
    IronSourceManager::instance()->isTest = true;  // no interstitial between the scenes
    h.Seconds(2.0);
    // An ASSERT cannot be used in a function that returns a value, so a wrong scene is only
    // recorded here and the callers assert the returned controller before using it.
    EXPECT_EQ(h.engine().activeSceneName(), "SelectMod");
    return h.Get<SelectModSceneController>("SelectModSceneController");
  }
  // Runs frames until the song being added is done; real time passes, the import is a thread.
  static void AwaitImport(platform::SceneHarness& h, SongAdder* adder) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The limit is in real time, since frames of the harness do not measure how long the import
    // thread takes. The short sleep leaves that thread room to work, and the assertion after the
    // loop reports an import that ran out of time.
    while (adder->importing() && std::chrono::steady_clock::now() < give_up) {
      h.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(adder->importing());
    h.Frames(2);  // the new entry starts and chooses itself
  }
  static std::string OneLine(std::string text) {
    // Toasts are wrapped to fit their band, so line breaks are turned back into spaces and the
    // expected texts need not know where a line was broken.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
  }

  fs::path dataDir;
};

TEST_F(YourSongsTest, ImportedSongsAreListedUnderYourSongsAfterARestartAndNeverInTheCatalogue) {
  const std::vector<std::string> catalogue = GameConfig::listSong;
  ImportResult imported = ImportSong(Song(), "My Echo", dataDir.string());
  ASSERT_TRUE(imported.song) << imported.error;
  const std::string key = IMPORTED_KEY_PREFIX + imported.song->id;
  for (int run = 0; run < 2; ++run) {  // the second run is a restart of the game
    SCOPED_TRACE(run);
    // The harness lives for one pass of the loop, so the second pass starts the game again with
    // nothing but the files in dataDir to restore the song from.
    platform::SceneHarness h({.dataDir = dataDir.string()});
    SelectModSceneController* controller = Arrive(h);
    ASSERT_NE(controller, nullptr);
    std::vector<std::string> expected = ListOrder(h);
    // The two extra rows are the heading and the one imported song, which must come last in that
    // order: 13 mods give 15 rows.
    ASSERT_EQ(expected.size(), catalogue.size() + 2);
    EXPECT_EQ(std::vector<std::string>(expected.end() - 2, expected.end()),
              (std::vector<std::string>{"yourSongs", key}));
    EXPECT_EQ(h.Get<platform::Text>(CONTENT + "yourSongs/txtHeading")->text, "Your songs");
    EXPECT_FALSE(h.Find(CONTENT + "txtNoSongs")->activeSelf());
    EXPECT_EQ(h.Get<platform::Text>(CONTENT + key + "/name/txtName")->text, "My Echo");
    EXPECT_EQ(h.Get<platform::Text>(CONTENT + key + "/txtLength")->text, "1:34");

    // Its preview is its busiest stretch of eight bars (12.8 s at 150 beats a minute).
    auto* item = h.Get<ImportedSongItem>(CONTENT + key);
    ASSERT_NE(item, nullptr);
    // At 150 beats a minute a beat lasts 0.4 s, so eight bars of four beats are 32 beats, or 12.8
    // s.
    EXPECT_NEAR(item->endTime - item->startTime, 12.8, 0.2);
    EXPECT_GT(item->startTime, 0.0f);
    EXPECT_LT(item->endTime, imported.song->seconds);

    EXPECT_EQ(GameConfig::listSong, catalogue);
    EXPECT_EQ(GameConfig::ModCount(), 13);
    EXPECT_EQ(GameConfig::listChar.size(), catalogue.size());
    EXPECT_EQ(controller->listItem.size(), catalogue.size());
    EXPECT_EQ(GameConfig::SelectingImportedSong, "") << "nothing is handed over until it is chosen";
  }
}

TEST_F(YourSongsTest, ChoosingOneHandsItOverForPlayAndACatalogueModClearsIt) {
  ImportResult imported = ImportSong(Song(), "My Echo", dataDir.string());
  ASSERT_TRUE(imported.song) << imported.error;
  const ImportedSong& song = *imported.song;
  const std::string key = IMPORTED_KEY_PREFIX + song.id;
  platform::SceneHarness h({.dataDir = dataDir.string()});
  SelectModSceneController* controller = Arrive(h);
  ASSERT_NE(controller, nullptr);

  // Down from the first entry walks the catalogue, then reaches the song; Down stops there.
  for (size_t i = 0; i <= GameConfig::listSong.size(); ++i) h.Tap(Key::Down);
  // The loop presses Down 14 times for 13 mods: 12 reach the last mod, the 13th the song and the
  // 14th stays there. The heading between them is no stop.
  EXPECT_EQ(controller->selectedItem, key);
  EXPECT_EQ(GameConfig::SelectingImportedSong, song.id);
  EXPECT_EQ(GameConfig::SelectingImportedDifficulty, 1);
  EXPECT_EQ(controller->songNameTxt->text, "My Echo");
  EXPECT_TRUE(controller->btnPlay->activeSelf());
  EXPECT_FALSE(controller->btnUnlock->activeSelf());
  EXPECT_FALSE(controller->btnReplays->activeSelf());
  auto* item = h.Get<ImportedSongItem>(CONTENT + key);
  EXPECT_EQ(item->background()->color, SelectModItem::CHOSEN_BACKGROUND);
  EXPECT_EQ(h.Get<SelectModItem>(CONTENT + "stray echo")->background()->color, SelectModItem::OTHER_BACKGROUND);
  // The song's own file previews, over its window, with no instrumental.
  ASSERT_NE(controller->voice->clip(), nullptr);
  // The clip comes from the imported file and not from a resource path, so it is recognised by its
  // length.
  EXPECT_NEAR(controller->voice->clip()->length(), song.seconds, 0.1);
  EXPECT_TRUE(controller->voice->isPlaying());
  EXPECT_EQ(controller->inst->clip(), nullptr);
  EXPECT_FLOAT_EQ(controller->sldTime->minValue, item->startTime);
  EXPECT_FLOAT_EQ(controller->sldTime->maxValue, item->endTime);
  // The list follows the choice to its end.
  platform::GameObject* list = h.Find("Canvas/modList");
  const float listBottom = platform::CanvasCentre(list).y - list->transform()->rectSize().y * 0.5f;
  EXPECT_GE(platform::CanvasCentre(item->gameObject()).y - item->transform()->rectSize().y * 0.5f, listBottom);
  h.Tap(Key::Down);
  EXPECT_EQ(controller->selectedItem, key);

  ASSERT_TRUE(h.Click(CONTENT + key + "/difficulty/easy"));
  EXPECT_EQ(GameConfig::SelectingImportedDifficulty, 0);
  ASSERT_TRUE(h.Click("//btnPlay"));
  h.Seconds(3.0);
  ASSERT_EQ(h.engine().activeSceneName(), "PlayScene");
  auto* play = h.Get<PlaySceneController>("PlaySceneController");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->txtSongName->text, "My Echo");
  // The notes of both sides together must equal the count stored for "easy", which shows that the
  // difficulty tapped in the list reached the chart being played.
  EXPECT_EQ(play->song.dadNoteCount + play->song.bfNoteCount, song.notes.at("easy"));

  // Back in the selection the song is chosen again, at its chart; a catalogue mod played after
  // it is played as itself.
  h.Tap(Key::Escape);
  h.Seconds(3.0);
  ASSERT_EQ(h.engine().activeSceneName(), "SelectMod");
  // The scene was left and built again, so the controller is fetched anew; the earlier pointer
  // belongs to the first visit.
  controller = h.Get<SelectModSceneController>("SelectModSceneController");
  EXPECT_EQ(controller->selectedItem, key);
  EXPECT_EQ(GameConfig::SelectingImportedDifficulty, 0);
  h.Tap(Key::Up);
  EXPECT_EQ(controller->selectedItem, "stray echo");
  EXPECT_TRUE(controller->btnReplays->activeSelf());
  for (size_t i = 0; i < GameConfig::listSong.size(); ++i) h.Tap(Key::Up);
  EXPECT_EQ(controller->selectedItem, GameConfig::listSong[0]);
  h.Tap(Key::Return);  // PLAY
  // PLAY on a catalogue mod must empty the handed-over song id, or the play scene would take the
  // imported song again.
  EXPECT_EQ(GameConfig::SelectingImportedSong, "");
  h.Seconds(3.0);
  ASSERT_EQ(h.engine().activeSceneName(), "PlayScene");
  play = h.Get<PlaySceneController>("PlaySceneController");
  EXPECT_EQ(play->txtSongName->text, GameConfig::ChartKey(GameConfig::listSong[0]));
}

TEST_F(YourSongsTest, ADroppedSongIsAddedAndChosenATypedBadOneSaysWhyOnAToast) {
  fs::create_directories(dataDir);
  const std::string shortSong = (dataDir / "short.wav").string();
  {
    platform::WavWriter wav;
    ASSERT_TRUE(wav.Open(shortSong, 44100, 1, nullptr));
    // Five seconds of mono sound at 44100 samples a second, well under the 20 s a song needs. The
    // enclosing block ends before the game starts, with the file closed and complete.
    std::vector<float> tone(44100 * 5);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(float(i) * 0.06f);
    ASSERT_TRUE(wav.Write(tone.data(), int64_t(tone.size())));
    ASSERT_TRUE(wav.Close());
  }
  platform::SceneHarness h({.dataDir = dataDir.string()});
  SelectModSceneController* controller = Arrive(h);
  ASSERT_NE(controller, nullptr);
  SongAdder* adder = controller->songAdder;
  EXPECT_TRUE(h.Find(CONTENT + "txtNoSongs")->activeSelf());

  // Typed into the popup's field (with the quotes a copied path may carry), Enter adds it.
  ASSERT_TRUE(h.Drag("Canvas/modList", {0.0f, 3000.0f}, 0.3));
  ASSERT_TRUE(h.Click(CONTENT + "yourSongs/btnAddSong"));
  h.Frames(1);
  h.engine().InjectEvent({.type = platform::InputEventType::Text, .text = "'" + shortSong + "'"});
  h.Frames(1);
  // The field keeps the text exactly as typed, quotes included; they are taken off when the path
  // is used, as the toast's plain file name shows below.
  EXPECT_EQ(adder->fldPath->text(), "'" + shortSong + "'");
  h.Tap(Key::Return);
  EXPECT_TRUE(adder->importing());
  EXPECT_TRUE(adder->popupImporting->activeSelf());
  EXPECT_FALSE(adder->popupAddSong->activeSelf());
  AwaitImport(h, adder);
  EXPECT_FALSE(adder->popupImporting->activeSelf());
  EXPECT_EQ(OneLine(Toast::Current()), "short.wav: the song is 5.0 s long; a song needs at least 20 s");
  // A refused file must leave no row behind, so the next import can expect exactly one.
  EXPECT_TRUE(controller->yourSongs->Items().empty());

  // A drop needs no popup: it starts the import at once. The title is taken from the file name
  // without its extension.
  h.engine().InjectEvent({.type = platform::InputEventType::Drop, .text = Song()});
  h.Frames(1);
  EXPECT_TRUE(adder->importing());
  AwaitImport(h, adder);
  ASSERT_EQ(controller->yourSongs->Items().size(), 1u);
  const ImportedSongItem* item = controller->yourSongs->Items()[0];
  EXPECT_EQ(item->song.title, "stray echo");
  EXPECT_EQ(controller->selectedItem, IMPORTED_KEY_PREFIX + item->song.id);
  EXPECT_EQ(GameConfig::SelectingImportedSong, item->song.id);
  EXPECT_FALSE(h.Find(CONTENT + "txtNoSongs")->activeSelf());
  EXPECT_EQ(OneLine(Toast::Current()), "Added \"stray echo\"");
}

TEST(YourSongsText, TypedPathsLengthsAndToastLines) {
  struct PathCase {
    const char* typed;
    const char* path;
  } paths[] = {
      {"  /music/a song.ogg ", "/music/a song.ogg"},
      {"'/music/a song.ogg'", "/music/a song.ogg"},
      {"\"/music/a.ogg\"", "/music/a.ogg"},
      {"'/music/a.ogg\"", "'/music/a.ogg\""},  // quotes that do not match stay
      {"   ", ""},
  };
  for (const PathCase& c : paths) EXPECT_EQ(TypedPath(c.typed), c.path) << c.typed;
  // Lengths are rounded to whole seconds before being split: 93.7 becomes 94, or 1:34, and 59.6
  // becomes 60, which must carry into the minutes as 1:00 and not read 0:60.
  EXPECT_EQ(SongLength(93.7), "1:34");
  EXPECT_EQ(SongLength(59.6), "1:00");
  EXPECT_EQ(SongLength(605.0), "10:05");
  EXPECT_EQ(ShortTitle("My Echo", 7), "My Echo");
  // The limit counts the characters kept, with the ellipsis added on top: nine characters are cut
  // to seven plus the mark. A title of exactly seven stays whole.
  EXPECT_EQ(ShortTitle("My Echoes", 7), "My Echo\u2026");
  EXPECT_EQ(ShortTitle("\xc3\xa9t\xc3\xa9 ici", 3), "\xc3\xa9t\xc3\xa9\u2026") << "whole characters";
  // A line may fill the width exactly: "the song is" has 11 characters. A word longer than the
  // width stays in one piece on its own line, as the next case shows.
  EXPECT_EQ(WrapLines("the song is 5.0 s long", 11), "the song is\n5.0 s long");
  EXPECT_EQ(WrapLines("a-very-long-word here", 5), "a-very-long-word\nhere");
  // The text has 7 characters but 11 bytes in UTF-8, so counting bytes would break it at the
  // space.
  EXPECT_EQ(WrapLines("été été", 7), "été été") << "characters, not bytes";
}

}  // namespace
}  // namespace hymnal
