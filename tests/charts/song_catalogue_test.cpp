/*
 * Covers the lookups around a song: the paths derived from a mod key, icons by name, the clip and
 * data stored under a song name, the charts of the whole mod list, and the JSON and text made from
 * a song. Tests that need engine objects or resource sheets build a SceneHarness first and create
 * or load through its engine. Song managers share one static instance, so one test also fixes
 * which manager survives when a scene brings another.
 */
#include "charts/chart_report.h"
#include "charts/icon_lookup.h"
#include "charts/song_manager.h"
#include "charts/song_reader.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"
#include "platform/resources/resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hymnal {
namespace {

using platform::GameObject;
using platform::SceneHarness;

TEST(SongResources, ModKeysNameTheirChartAndTracks) {
  struct Case {
    const char* mod;
    const char* chart;
    const char* voice;
    const char* bg;
  };
  // Only a colour word at the end is dropped: "hollow hymn 2D purple" keeps its 2D, prism counts
  // as a colour, and "stray echo" keeps both words.
  const Case cases[] = {
      {"hollow hymn 2D purple", "Prefabs/Data/hollow hymn 2D", "Prefabs/Musics/hollow hymn 2D",
       "Prefabs/Musics/hollow hymn 2D bg"},
      {"hollow hymn prism", "Prefabs/Data/hollow hymn", "Prefabs/Musics/hollow hymn",
       "Prefabs/Musics/hollow hymn bg"},
      {"stray echo", "Prefabs/Data/stray echo", "Prefabs/Musics/stray echo", "Prefabs/Musics/stray echo bg"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SongResources::ChartPath(c.mod), c.chart);
    EXPECT_EQ(SongResources::VoiceTrackPath(c.mod), c.voice);
    EXPECT_EQ(SongResources::BgTrackPath(c.mod), c.bg);
  }
}

TEST(LoadIcon, SearchesTheFourSheetsInOrder) {
  SceneHarness h({.resourceDir = std::string(HYMNAL_FIXTURE_DIR) + "/charts/icons"});
  platform::Resources& resources = h.engine().resources();
  auto first = resources.LoadSheet("icon");
  auto second = resources.LoadSheet("iconv2");
  auto last = resources.LoadSheet("iconv7");
  // These stop the test before first[1] and second[1] are read below.
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);

  EXPECT_EQ(GameUtils::LoadIcon("Prism3D_Blue"), first[0]);
  EXPECT_EQ(GameUtils::LoadIcon("Shared"), first[1]);  // also in iconv2: the earlier sheet wins
  EXPECT_EQ(GameUtils::LoadIcon("Prism2D_Green"), second[1]);
  EXPECT_EQ(GameUtils::LoadIcon("Late"), last[0]);
  EXPECT_EQ(GameUtils::LoadIcon("Missing"), nullptr);
  EXPECT_EQ(GameUtils::LoadIcon("prism3d_BLUE"), nullptr);  // exact names only
}

// Waking is held back while listSong is filled, so the manager wakes with its songs in place. The
// caller gets a handle and can test whether the manager is still there.
platform::Handle<SongManager> MakeCatalogue(const char* name, std::vector<SongClip> songs) {
  platform::Engine::Current().BeginDeferredAwake();
  auto* manager = GameObject::Create(name)->AddComponent<SongManager>();
  manager->listSong = std::move(songs);
  platform::Engine::Current().EndDeferredAwake();
  return manager;
}

TEST(SongManager, FindsTheFirstEntryOfANameExactly) {
  SceneHarness h;
  auto clipA = platform::AudioClip::FromSamples("a", std::vector<float>(10, 0.0f), 1, 48000);
  auto clipB = platform::AudioClip::FromSamples("b", std::vector<float>(10, 0.0f), 1, 48000);
  auto dataA = std::make_shared<const std::string>("{\"a\":1}");
  // The two "x" entries differ in clip and data, so a lookup that took the later one would return
  // clipB and null.
  auto manager = MakeCatalogue("SongManager", {{"x", clipA, dataA}, {"x", clipB, nullptr}, {"y", clipB, nullptr}});
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->GetSong("x"), clipA);
  EXPECT_EQ(manager->GetData("x"), dataA);
  EXPECT_EQ(manager->GetSong("y"), clipB);
  EXPECT_EQ(manager->GetSong("X"), nullptr);
  EXPECT_EQ(manager->GetData("z"), nullptr);
}

TEST(SongManager, LaterCatalogueRemovesItselfAndTheFirstSurvivesLoads) {
  // Static, so that the scene's lambda can use the list without capturing it.
  static std::vector<SongClip> secondSongs = {{"late", nullptr, nullptr}};
  platform::SceneRegistration scene("ChartsTestSceneWithCatalogue", [] {
    auto* m = GameObject::Create("LaterCatalogue")->AddComponent<SongManager>();
    m->listSong = secondSongs;
  });
  // Declared after the registration, so the harness is torn down while the scene is still
  // registered.
  SceneHarness h;
  auto first = MakeCatalogue("SongManager", {{"first", nullptr, nullptr}});
  h.Open("ChartsTestSceneWithCatalogue");
  // The later catalogue is looked for only after two frames have run, which leaves time for its
  // removal to finish.
  h.Frames(2);
  EXPECT_TRUE(first);
  EXPECT_EQ(SongManager::instance(), first.Get());
  EXPECT_EQ(GameObject::Find("LaterCatalogue"), nullptr);
  EXPECT_NE(GameObject::Find("SongManager"), nullptr);
}

// Every mod of the catalogue reads its generated chart into rows of at most 15 notes.
TEST(SongReader, EveryModReadsItsGeneratedChart) {
  SceneHarness h;
  for (const std::string& mod : GameConfig::listSong) {
    SCOPED_TRACE(mod);
    auto song = SongReader::LoadForMod(mod);
    ASSERT_TRUE(song);
    // Only the Dad side must have notes for every mod, since the prism chart has an empty Bf side.
    EXPECT_FALSE(song->dadNotes.empty());
    for (const auto* side : {&song->dadNotes, &song->bfNotes})
      for (const Section& row : *side) {
        EXPECT_FALSE(row.empty());
        EXPECT_LE(row.size(), static_cast<size_t>(SongReader::NOTE_PER_SECTION));
      }
    // The same counts as the purple ranges in the song reader test: Dad sections 43-59 are 17 and
    // Bf sections 35-36 are 2.
    if (mod == "hollow hymn purple") {
      EXPECT_EQ(song->dadNotes.size(), 17u);
      EXPECT_EQ(song->bfNotes.size(), 2u);
    }
    if (mod == "hollow hymn prism") {
      EXPECT_TRUE(song->bfNotes.empty());
    }
  }
}

TEST(ChartReport, JsonIsTheSongWithShortestFloats) {
  Song song;
  song.dadNotes = {{Note{1.2f, 1, 0.5f, "", 1}, Note{598.973f, 4, 0.001f, "", 2}}};
  song.bfNotes = {};
  // The song is built by hand without the reader, so the count has to be set here; bfNoteCount
  // keeps its default of 0.
  song.dadNoteCount = 2;
  std::string text = SongJson(song);
  // Searched in the raw text because parsing would hide how a float was written: 1.2f must appear
  // as 1.2, not with the extra digits of its exact value.
  EXPECT_NE(text.find("{\"time\":1.2, \"direct\":1, \"length\":0.5, \"indexInSection\":1}"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\"time\":598.973,"), std::string::npos) << text;
  auto j = nlohmann::json::parse(text);
  ASSERT_EQ(j["dadNotes"].size(), 1u);
  EXPECT_EQ(j["dadNotes"][0][1]["direct"], 4);
  EXPECT_EQ(j["dadNotes"][0][1]["indexInSection"], 2);
  EXPECT_FLOAT_EQ(j["dadNotes"][0][1]["length"].get<float>(), 0.001f);
  // A side without notes is still written as an empty array, not as null.
  EXPECT_TRUE(j["bfNotes"].is_array());
  EXPECT_EQ(j["dadNoteCount"], 2);
  EXPECT_EQ(j["bfNoteCount"], 0);

  std::string report = SongReport(song, "Test Song", "hollow hymn blue");
  EXPECT_NE(report.find("Test Song"), std::string::npos);
  // One row takes the singular, while zero rows below takes the plural.
  EXPECT_NE(report.find("Dad: 1 row, 2 notes"), std::string::npos) << report;
  EXPECT_NE(report.find("row 1: 2 notes"), std::string::npos) << report;
  EXPECT_NE(report.find("Bf: 0 rows, 0 notes"), std::string::npos) << report;
  EXPECT_NE(report.find("total: 1 row, 2 notes"), std::string::npos) << report;
}

}  // namespace
}  // namespace hymnal
