// The shipped charts as the game's section reader sees them: every colour mod keeps real rows,
// the whole hymn has enough rows for the colour table, and the charts play on the falling
// lanes (no same-lane notes closer than 100 ms, holds end before the next note of the lane).
#include "assets/asset_support.h"
#include "charts/song_reader.h"
#include "config/game_config.h"
#include "platform/util/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using namespace assets_test;
using hymnal::GameConfig;
using hymnal::Song;
using hymnal::SongReader;

std::string ChartText(const std::string& path) { return ReadFile(ResourceDir() / (path + ".json")); }

// Reads a chart as the given mod plays it, through the reader the Play scene calls.
Song ReadAs(const std::string& chartPath, int modId) {
  std::string error;
  auto doc = platform::JsonDocument::Parse(ChartText(chartPath), &error);
  EXPECT_NE(doc, nullptr) << chartPath << ": " << error;
  int saved = GameConfig::SelectingModId;
  GameConfig::SelectingModId = modId;
  std::optional<Song> song = SongReader::ParseSongDataForTest(doc->Root());
  GameConfig::SelectingModId = saved;
  EXPECT_TRUE(song.has_value()) << chartPath << " as " << GameConfig::listSong[size_t(modId)];
  return song.value_or(Song{});
}

void ExpectRowsInShape(const Song& s, const std::string& what) {
  for (const auto* side : {&s.dadNotes, &s.bfNotes})
    for (const auto& row : *side) {
      EXPECT_FALSE(row.empty()) << what;
      EXPECT_LE(row.size(), size_t(SongReader::NOTE_PER_SECTION)) << what;
      EXPECT_TRUE(std::is_sorted(row.begin(), row.end(), [](const auto& a, const auto& b) {
        return a.time < b.time;
      })) << what;
    }
  for (const auto& row : s.bfNotes)
    for (const auto& n : row) EXPECT_LT(n.time, SongReader::PLAYER_TIME_LIMIT) << what;
}

TEST(ShippedCharts, WholeHymnsHaveRowsForEveryColourRange) {
  // A key with no colour word keeps every row: the colour table needs Dad rows 0-201 and
  // Bf rows 0-107.
  for (const char* chart : {"hollow hymn", "hollow hymn 2D"}) {
    std::string error;
    auto song =
        SongReader::ReadText(ChartText(std::string("Prefabs/Data/") + chart), "hollow hymn", chart, &error);
    ASSERT_TRUE(song.has_value()) << chart << ": " << error;
    EXPECT_GE(song->dadNotes.size(), 202u) << chart;
    EXPECT_GE(song->bfNotes.size(), 108u) << chart;
    ExpectRowsInShape(*song, chart);
  }
}

TEST(ShippedCharts, EveryModReadsWithRealRowsOnEachSide) {
  for (int id = 0; id < GameConfig::ModCount(); ++id) {
    const std::string& mod = GameConfig::listSong[size_t(id)];
    SCOPED_TRACE(mod);
    Song s = ReadAs("Prefabs/Data/" + GameConfig::ChartKey(mod), id);
    EXPECT_FALSE(s.dadNotes.empty());
    // The prism cut empties the Bf side; every other mod keeps a Bf side.
    if (mod.find("prism") == std::string::npos) {
      EXPECT_FALSE(s.bfNotes.empty());
    } else {
      EXPECT_TRUE(s.bfNotes.empty());
    }
    EXPECT_EQ(s.dadNoteCount, s.dadNotes.empty() ? 0 : s.dadNotes.back().back().indexInSection);
    ExpectRowsInShape(s, mod);
  }
}

TEST(ShippedCharts, CaptureChartsGiveOpponentRows) {
  for (int id = 0; id < GameConfig::ModCount(); ++id) {
    const std::string& mod = GameConfig::listSong[size_t(id)];
    Song s = ReadAs((id < 5 ? "Musics/" : "Prefabs/Data/") + mod, id);
    EXPECT_FALSE(s.dadNotes.empty()) << mod;
  }
}

TEST(ShippedCharts, NotesPlayOnTheFallingLanesAndSomeSwapCharacters) {
  std::set<std::string> swapNames(GameConfig::listCharToSwap.begin(), GameConfig::listCharToSwap.end());
  std::set<std::string> swapsSeen;
  for (const char* chart : {"hollow hymn", "hollow hymn 2D", "stray echo"}) {
    SCOPED_TRACE(chart);
    auto j = nlohmann::json::parse(ChartText(std::string("Prefabs/Data/") + chart));
    EXPECT_GT(j["song"]["bpm"].get<double>(), 0);
    struct Flat {
      double t, len;
      int lane;
    };
    std::vector<Flat> sides[2];
    int hurt = 0, events = 0, holds = 0;
    for (const auto& sec : j["song"]["notes"]) {
      bool mustHit = sec.value("mustHitSection", false);
      for (const auto& e : sec["sectionNotes"]) {
        int lane = int(e[1].get<double>());
        if (lane < 0) {
          ++events;
          continue;
        }
        std::string tag = e.size() > 3 && e[3].is_string() ? e[3].get<std::string>() : "";
        if (tag == "Hurt Note") {
          ++hurt;
          continue;
        }
        if (swapNames.count(tag)) swapsSeen.insert(tag);
        bool low = lane < 4 || (lane >= 8 && lane < 12);
        bool player = mustHit ? low : !low;
        double len = e[2].get<double>();
        if (len > 0) ++holds;
        // The section reader drops later player notes: none may be written there.
        if (player) {
          EXPECT_LT(e[0].get<double>(), 598973.0) << "player note dropped by the reader";
        }
        sides[player].push_back({e[0].get<double>(), len, lane % 4});
      }
    }
    EXPECT_GT(hurt, 0);
    EXPECT_GT(events, 0);
    EXPECT_GT(holds, 0);
    for (auto& list : sides) {
      std::sort(list.begin(), list.end(), [](const Flat& a, const Flat& b) { return a.t < b.t; });
      double lastEnd[4] = {-1e9, -1e9, -1e9, -1e9};
      for (const auto& n : list) {
        EXPECT_GE(n.t - lastEnd[n.lane], 100.0) << "lane " << n.lane << " at " << n.t << " ms";
        lastEnd[n.lane] = n.t + n.len;
      }
    }
  }
  EXPECT_TRUE(swapsSeen.count("BoxBf"));
  EXPECT_GE(swapsSeen.size(), 3u);
}

}  // namespace
