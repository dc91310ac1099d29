// The preview window of an imported song, as the catalogue's are chosen: its busiest eight
// bars on bar lines; and the details a garbled song.json cannot give.
#include "import/song_preview.h"
#include "import/imported_songs.h"
#include "import/song_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace hymnal {
namespace {
namespace fs = std::filesystem;

// A chart of `sections` bars of 2 s from `first`, with counts[s] notes in bar s.
BuiltChart Chart(int sections, double first, const std::vector<int>& counts) {
  BuiltChart chart;
  chart.bpm = 120.0;  // a bar of four beats is 2 s
  for (int s = 0; s < sections; ++s) chart.sectionStarts.push_back(first + 2.0 * s);
  for (size_t s = 0; s < counts.size(); ++s)
    for (int n = 0; n < counts[s]; ++n)
      chart.notes.push_back({first + 2.0 * double(s) + 0.1 * n, 0, 0.0, false, int(s)});
  return chart;
}

TEST(SongPreview, TheBusiestEightBarsOnBarLines) {
  struct Case {
    const char* what;
    BuiltChart chart;
    double seconds, start, end;
  } cases[] = {
      {"busy middle", Chart(20, 0.0, {1, 1, 1, 1, 5, 5, 5, 5, 5, 5, 5, 5, 1, 1}), 40.0, 8.0, 24.0},
      {"equals: the earliest", Chart(20, 0.0, std::vector<int>(20, 2)), 40.0, 0.0, 16.0},
      {"busiest at the end", Chart(12, 0.0, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 9}), 24.0, 8.0, 24.0},
      {"cut at the song's end", Chart(12, 0.0, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 9}), 23.0, 8.0, 23.0},
      {"fewer bars than a preview", Chart(5, 0.0, {1, 2, 3}), 10.0, 0.0, 10.0},
      {"a grid from before the song", Chart(20, -0.5, {9}), 40.0, 0.0, 15.5},
      {"no bars", BuiltChart{.bpm = 120.0}, 40.0, 0.0, 16.0},
  };
  for (const Case& c : cases) {
    SongPreview p = BusiestBars(c.chart, c.seconds);
    EXPECT_DOUBLE_EQ(p.start, c.start) << c.what;
    EXPECT_DOUBLE_EQ(p.end, c.end) << c.what;
  }
  EXPECT_DOUBLE_EQ(OpeningBars(150.0, 93.7).end, 12.8);
  EXPECT_DOUBLE_EQ(OpeningBars(150.0, 10.0).end, 10.0);
}

// A song.json of fields of the wrong type leaves the song out, or takes the opening bars for a
// preview it cannot read; it never throws.
TEST(SongPreview, DetailsOfTheWrongTypeNeverThrow) {
  const fs::path dataDir = fs::temp_directory_path() / ("hymnal-preview-" + std::to_string(getpid()));
  const std::string id = "0123456789abcdef";
  const fs::path folder = dataDir / IMPORTED_FOLDER / id;
  fs::remove_all(dataDir);
  fs::create_directories(folder);
  for (const char* file : {"song.ogg", "easy.json", "normal.json", "hard.json"})
    std::ofstream(folder / file) << "x";
  struct Case {
    const char* json;
    bool listed;
    double previewStart, previewEnd;
  } cases[] = {
      {R"({"title":"A","file":"song.ogg","seconds":60,"bpm":120,"preview":[10,26]})", true, 10.0, 26.0},
      {R"({"title":"A","file":"song.ogg","seconds":60,"bpm":120})", true, 0.0, 16.0},
      {R"({"title":"A","file":"song.ogg","seconds":60,"bpm":120,"preview":"soon"})", true, 0.0, 16.0},
      {R"({"title":"A","file":"song.ogg","seconds":60,"bpm":120,"preview":[30,90]})", true, 0.0, 16.0},
      {R"({"title":"A","file":"song.ogg","seconds":60,"bpm":120,"preview":[20,10]})", true, 0.0, 16.0},
      {R"({"title":5,"file":"song.ogg","seconds":60,"bpm":120})", false, 0, 0},
      {R"({"title":"A","file":["song.ogg"],"seconds":60,"bpm":120})", false, 0, 0},
      {R"({"title":"A","file":"song.ogg","seconds":"60","bpm":120})", false, 0, 0},
      {R"(["title"])", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::ofstream(folder / "song.json", std::ios::trunc) << c.json;
    std::vector<ImportedSongEntry> songs = LoadImportedSongs(dataDir.string());
    ASSERT_EQ(songs.size(), c.listed ? 1u : 0u) << c.json;
    if (!c.listed) continue;
    EXPECT_DOUBLE_EQ(songs[0].previewStart, c.previewStart) << c.json;
    EXPECT_DOUBLE_EQ(songs[0].previewEnd, c.previewEnd) << c.json;
  }
  fs::remove_all(dataDir);
}

}  // namespace
}  // namespace hymnal
