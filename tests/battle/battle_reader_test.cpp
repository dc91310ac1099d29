// The battle reading of charts: sides, lane folding, the per-song rules, values as written.
#include "charts/song_for_battle.h"
#include "charts/song_reader.h"
#include "config/game_config.h"
#include "platform/util/json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace hymnal {
namespace {

// Parses chart JSON into a SongForBattle and compares the notes of each side with lists written
// out by hand. A Case holds the chart text and both expected sides; ReadText runs the reader, and
// ExpectSide turns each Note into an N and compares sorted copies. N's operators therefore decide
// when two notes count as the same. The last test uses inline JSON to check the resulting time
// order directly.
struct N {
  float time;
  int direct;
  float length;
  std::string swap;
  // Compares time first, then lane, length and swap. std::tie holds references, so nothing is
  // copied, and the floats must match exactly: 987.5 has no tolerance.
  auto Key() const { return std::tie(time, direct, length, swap); }
  bool operator<(const N& o) const { return Key() < o.Key(); }
  bool operator==(const N& o) const { return Key() == o.Key(); }
};

// Lets GoogleTest print readable notes when the lists differ. It is found through N's namespace,
// so it has to stay beside N.
std::ostream& operator<<(std::ostream& out, const N& n) {
  return out << "{" << n.time << " ms, lane " << n.direct << ", " << n.length << " ms, \"" << n.swap << "\"}";
}

std::string FixtureText(const std::string& name) {
  // Binary mode keeps the bytes as stored. A file that does not open yields an empty string, not
  // an error here.
  std::ifstream in(std::string(HYMNAL_FIXTURE_DIR) + "/battle/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

SongForBattle ReadText(const std::string& text) {
  auto doc = platform::JsonDocument::Parse(text, nullptr);
  // Text that does not parse becomes a default node and still goes to the reader, which is how the
  // "not_json" case expects two empty sides.
  return SongReader::ParseSongDataForBattle(doc ? doc->Root() : platform::JsonNode());
}

// The list must be sorted by time; notes of equal times may come in any order, so the
// comparison is of multisets.
void ExpectSide(const std::vector<Note>& got, std::vector<N> want, const char* side) {
  // Must run on `got` as received, since the sorting below would hide a wrong order.
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](const Note& a, const Note& b) { return a.time < b.time; }))
      << side << " is not sorted by time";
  std::vector<N> have;
  for (const Note& n : got) {
    have.push_back({n.time, n.direct, n.length, n.charToSwap});
    // The reader is expected to leave this at 0 for every note, wherever it stood in its section.
    EXPECT_EQ(n.indexInSection, 0);
  }
  std::sort(have.begin(), have.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(have, want) << side;
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
struct Case {
  std::string name;
  std::string text;
  std::vector<N> bf;
  std::vector<N> dad;
};

// The 7 is the length of "@TITLE@". The fixture must contain that marker, or replace() throws on
// the npos position. Only the title differs between these cases, so a different result comes from
// the song's name.
std::string Banks(const std::string& title) {
  std::string text = FixtureText("banks.json");
  text.replace(text.find("@TITLE@"), 7, title);
  return text;
}

class BattleReaderTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { GameConfig::ResetToDefaults(); }
};

TEST_P(BattleReaderTest, SidesLanesAndValues) {
  const Case& c = GetParam();
  SongForBattle song = ReadText(c.text);
  ExpectSide(song.bfNotes, c.bf, "bfNotes");
  ExpectSide(song.dadNotes, c.dad, "dadNotes");
}

// banks.json: lanes 1, 5, 9 with mustHitSection true, then 2, 6, 13 with it false.
const std::vector<N> STANDARD_BF = {{100, 1, 0, ""}, {300, 1, 0, ""}, {500, 2, 0, ""}, {600, 1, 0, ""}};
// With the flag true, lanes 1 and 9 go to bf and 5 to dad, all folding to lane 1. With it false,
// lane 2 goes to dad as 2, while 6 and 13 go to bf as 2 and 1. The lane is the remainder by 4, and
// the flag swaps the sides.
const std::vector<N> STANDARD_DAD = {{200, 1, 0, ""}, {400, 2, 0, ""}};

// Expected notes may be listed in any order, as ExpectSide sorts them. The inverted case passes
// the two standard lists exchanged: same notes, opposite sides.
INSTANTIATE_TEST_SUITE_P(
    Charts, BattleReaderTest,
    ::testing::Values(
        // Both banks on both flags, lane 9 and 13, lane -1, hurt notes, characters and tags,
        // a non-numeric lane (lane 0), empty and note-less sections, ms values as written.
        Case{"standard",
             FixtureText("standard.json"),
             {{500, 2, 0, ""},
              {500, 0, 0.5f, ""},
              {600, 0, 0, ""},
              {700, 1, 0, ""},
              {987.5f, 3, 250, "BoxBf"},
              {1000, 1, 0, ""},
              {1200, 1, 0, ""},
              {2100, 1, 0, ""},
              {2300, 0, 100, ""}},
             {{1100, 1, 0, ""},
              {1300, 1, 0, ""},
              {2000, 1, 0, ""},
              {2200, 1, 0, ""},
              {4100, 0, 0, "Prism3D_Green"}}},
        Case{"falling_down_inverted", Banks("falling-down"), STANDARD_DAD, STANDARD_BF},
        Case{"worry_exchanged_back_to_standard", Banks("Worry"), STANDARD_BF, STANDARD_DAD},
        Case{"phantasm_no_opponent", Banks("phantasm"), STANDARD_BF, {}},
        Case{"names_are_case_sensitive", Banks("PHANTASM"), STANDARD_BF, STANDARD_DAD},
        Case{"triple_trouble",
             FixtureText("five_lanes.json"),
             {{100, 0, 0, ""}, {200, 1, 0, ""}, {400, 2, 0, ""}, {500, 3, 0, ""}, {2100, 2, 0, ""}},
             {{600, 0, 0, ""}, {700, 1, 0, ""}, {900, 2, 0, ""}, {1000, 3, 0, ""}, {2000, 2, 0, ""}}},
        Case{"turn_the_trolls_off",
             FixtureText("seven_lanes.json"),
             {{0, 0, 0, ""},
              {10, 2, 0, ""},
              {20, 3, 0, ""},
              {30, 2, 0, ""},
              {40, 0, 0, ""},
              {50, 1, 0, ""},
              {60, 3, 0, ""},
              {110, 0, 0, ""}},
             {{70, 3, 0, ""}, {80, 3, 0, ""}, {100, 3, 0, ""}}},
        Case{"tug_o_war",
             FixtureText("tug_o_war.json"),
             {{200, 1, 0, ""}, {300, 0, 0, ""}, {500, 3, 0, "Prism3D_Red"}},
             {{100, 1, 0, ""}, {400, 2, 0, ""}}},
        Case{"hurt_note_out_of_range",
             FixtureText("hurt_out_of_range.json"),
             {{1000, 1, 0, ""}},
             {{3000, 1, 0, ""}}},
        Case{"no_song", "{}", {}, {}},
        Case{"song_without_notes", R"({"song": {"song": "x", "notes": 3}})", {}, {}},
        Case{"not_json", "{\"song\": [", {}, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(BattleReader, SortsEachSideByTime) {
  // Times are out of order within and across sections. Lanes 0 to 3 go to bf, so 500 from the
  // second section must come before 1000 and 3000 from the first; lanes 4 and 5 go to dad, giving
  // 1500 and then 2000.
  SongForBattle song = ReadText(R"({"song": {"song": "s", "notes": [
      {"mustHitSection": true, "sectionNotes": [[3000, 0, 0], [1000, 1, 0], [2000, 4, 0]]},
      {"mustHitSection": true, "sectionNotes": [[500, 2, 0], [1500, 5, 0]]}]}})");
  ASSERT_EQ(song.bfNotes.size(), 3u);
  EXPECT_EQ(song.bfNotes[0].time, 500.0f);
  EXPECT_EQ(song.bfNotes[1].time, 1000.0f);
  EXPECT_EQ(song.bfNotes[2].time, 3000.0f);
  ASSERT_EQ(song.dadNotes.size(), 2u);
  EXPECT_EQ(song.dadNotes[0].time, 1500.0f);
  EXPECT_EQ(song.dadNotes[1].time, 2000.0f);
}

}  // namespace
}  // namespace hymnal
