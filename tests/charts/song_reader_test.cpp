/*
 * Feeds chart text to the song reader and compares the rows it keeps for each side with short
 * strings. Fixtures are summarised by Rows; charts from SectionChart hold one note per section, so
 * Origins can name the section behind each row. Title and mod together choose which sections stay,
 * and the refusal table shows how many sections those rules need at the least. One test takes the
 * mod from GameConfig instead of an argument and has to put the selection back.
 */
#include "charts/song_reader.h"

#include "chart_test_support.h"
#include "config/game_config.h"
#include "platform/util/log.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

using test::Origins;
using test::ReadFixture;
using test::Rows;
using test::SectionChart;

// dad and bf are complete Rows strings, so a note in the wrong row fails just as a wrong time
// does.
struct FixtureCase {
  const char* file;
  const char* dad;
  const char* bf;
};

// Lane rules per title, the side of a section, sustain handling, tempo per section, the
// player's time limit and the entries that are dropped, one small chart each.
TEST(SongReader, ReadsLaneRulesAndSectionSides) {
  // Rows are compared in order, and time may fall from one to the next: in the first Dad string
  // 598.973 stands before 7.
  const FixtureCase cases[] = {
      {"mixed_sections.json", "2.5/1/1 3/0/1 | 5/2/0.5 | 598.973/3/0.5 | 7/1/0.5",
       "1.2/1/0.5 1.5/2/0.5 1.8/3/0.001 | 4/1/0.5 | 598.972/0/0.5"},
      {"lanes_tug_o_war.json", "1/1/0.5 1.1/2/0.5", "2/2/0.5 2.1/1/0.5"},
      {"lanes_worry.json", "2/1/0.5 | 4/2/0.5", "1/1/0.5 1.1/1/0.5 | 3/2/0.5 | 600/0/0.5"},
      {"lanes_triple_trouble.json", "2/0/0.5 2.2/2/0.5 2.3/3/0.5",
       "1/0/0.5 1.1/1/0.5 1.3/2/0.5 1.4/3/0.5 | 3/1/0.5"},
      {"lanes_trolls.json", "2/0/0.5 2.1/2/0.5 2.2/3/0.5 2.3/2/0.5 2.4/0/0.5 2.5/1/0.5 2.6/3/0.5",
       "1/0/0.5 1.1/2/0.5 1.2/3/0.5 1.3/2/0.5 1.4/0/0.5 1.5/1/0.5 1.6/3/0.5 | 3/2/0.5"},
      // Out-of-range values only on a hurt note and on a player note past the time limit.
      {"hurt_out_of_range.json", "3/1/0.5", "1/1/0.5"},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    auto song = SongReader::ReadText(ReadFixture(c.file), "hollow hymn blue", c.file);
    ASSERT_TRUE(song);
    EXPECT_EQ(Rows(song->dadNotes), c.dad);
    EXPECT_EQ(Rows(song->bfNotes), c.bf);
  }
}

TEST(SongReader, CutsRowsOfFifteenInTimeOrderAndNumbersAcrossRows) {
  auto song = SongReader::ReadText(ReadFixture("rows_31.json"), "hollow hymn blue", "rows_31");
  // Stops here if the song is missing, since the lines below read through it.
  ASSERT_TRUE(song);
  ASSERT_EQ(song->bfNotes.size(), 3u);
  EXPECT_EQ(song->bfNotes[0].size(), 15u);
  EXPECT_EQ(song->bfNotes[1].size(), 15u);
  EXPECT_EQ(song->bfNotes[2].size(), 1u);
  float previous = -1.0f;
  // Runs on over all rows without a reset: the second row starts at 16 and the single note of the
  // third is 31.
  int expectedIndex = 1;
  for (const Section& row : song->bfNotes)
    for (const Note& n : row) {
      EXPECT_GT(n.time, previous);
      previous = n.time;
      EXPECT_EQ(n.indexInSection, expectedIndex++);
    }
  EXPECT_FLOAT_EQ(song->bfNotes[0][0].time, 10.0f);
  EXPECT_EQ(song->bfNoteCount, 31);

  // 19 Dad notes cut at 15 leave 4 for the second row, and the side numbers its notes from 1 on
  // its own.
  ASSERT_EQ(song->dadNotes.size(), 2u);
  EXPECT_EQ(song->dadNotes[1].size(), 4u);
  EXPECT_EQ(song->dadNotes[1][0].indexInSection, 16);
  EXPECT_EQ(song->dadNoteCount, 19);
}

// One chart built by SectionChart and what is left of it. An empty dad or bf means that the side
// keeps no rows at all.
struct RuleCase {
  const char* title;
  const char* mod;
  int dadSections;
  int bfSections;
  bool swapped;
  const char* dad;  // origins of the kept rows
  const char* bf;
};

TEST(SongReader, AppliesTheSectionRuleOfTheTitle) {
  // Runs are section indices from 0 with both ends included. ChallengEdd keeps 15 sections whether
  // the chart has 15 or 16, Fresh skips the first two, and EEEEChrome skips eleven Bf sections, so
  // of 12 only b11 is left. In phantasm each of the 120 Dad sections lands on exactly one side;
  // the player's own b0-2, at 300 s and later, still come before d24 at 24 s. The Hollow Hymn
  // colours split Dad 0-201 and Bf 0-107 without gap or overlap, so moving one bound means moving
  // its neighbour's too.
  const RuleCase cases[] = {
      {"ChallengEdd", "", 16, 16, false, "d0-14", "b0-14"},
      {"ChallengEdd", "", 15, 15, false, "d0-14", "b0-14"},
      {"WellWellWell", "", 17, 3, false, "[3],d15-16", ""},
      {"phantasm", "", 120, 3, true, "d0-23,d40-47,d67-80,d89-97,d115-119", "b0-2,d24-39,d48-66,d81-88,d98-114"},
      {"Power-Through", "", 3, 3, false, "d0-2", ""},
      {"Gummy Substance", "", 3, 2, false, "d1-2", "b0-1"},
      {"EEEEChrome", "", 2, 12, false, "d0-1", "b11"},
      {"Fresh", "", 3, 3, false, "d2", "b2"},
      {"stray-echo", "", 9, 2, false, "d7-8", "b0-1"},
      {"hollow hymn", "hollow hymn blue", 3, 3, false, "d0-2", "b0-2"},  // titles compare case-sensitively
      {"Hollow Hymn", "hollow hymn blue", 202, 108, false, "d0-13,d60-75", "b0-14,b37-48"},
      {"Hollow Hymn", "hollow hymn green", 202, 108, false, "d14-29", "b15-25"},
      {"Hollow Hymn", "hollow hymn orange", 202, 108, false, "d30-42", "b26-34"},
      {"Hollow Hymn", "hollow hymn purple", 202, 108, false, "d43-59", "b35-36"},
      {"Hollow Hymn", "hollow hymn pink", 202, 108, false, "d76-100", "b49-71"},
      {"Hollow Hymn", "hollow hymn yellow", 202, 108, false, "d101-120", "b72-85"},
      {"Hollow Hymn", "hollow hymn red", 202, 108, false, "d121-157", "b86-107"},
      {"Hollow Hymn", "hollow hymn prism", 202, 108, false, "d158-201", ""},
      {"Hollow Hymn", "hollow hymn 2D blue", 202, 108, false, "d0-13,d60-75", "b0-14,b37-48"},
      {"Hollow Hymn", "stray echo", 202, 108, false, "d0-201", "b0-107"},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " / " + c.mod);
    // With at most 202 Dad sections their times end at 201 s, below the 300 s where Bf sections
    // start, so Origins can tell the sides apart.
    std::string chart = SectionChart(c.title, c.dadSections, c.bfSections, c.swapped);
    auto song = SongReader::ReadText(chart, c.mod, c.title);
    ASSERT_TRUE(song);
    EXPECT_EQ(Origins(song->dadNotes), c.dad);
    EXPECT_EQ(Origins(song->bfNotes), c.bf);
  }
}

TEST(SongReader, WellWellWellAddsThreeFixedNotesInFront) {
  // 16 Dad sections leave just the last, d15, after the rule; with the three fixed notes that
  // makes a count of 4. Both Bf sections are dropped.
  auto song = SongReader::ReadText(SectionChart("WellWellWell", 16, 2), "", "WellWellWell");
  ASSERT_TRUE(song);
  EXPECT_EQ(Rows({song->dadNotes[0]}), "74.807/4/0.312 75.245/4/0.312 75.557/4/0.312");
  // The fixed notes take the numbers 1 to 3, so the first note from the chart is number 4.
  EXPECT_EQ(song->dadNotes[1][0].indexInSection, 4);
  EXPECT_EQ(song->dadNoteCount, 4);
  EXPECT_EQ(song->bfNoteCount, 0);
}

TEST(SongReader, ParseSongDataForTestCutsForTheSelectedMod) {
  const int saved = GameConfig::SelectingModId;
  // ParseSongDataForTest takes no mod argument, so the selection decides which colour range is
  // cut.
  GameConfig::SelectingModId = 3;  // "hollow hymn purple"
  auto document = platform::JsonDocument::Parse(SectionChart("Hollow Hymn", 202, 108), nullptr);
  ASSERT_TRUE(document);
  auto song = SongReader::ParseSongDataForTest(document->Root());
  // Put back before the checks, because a failed ASSERT leaves the test and would pass the changed
  // selection on to later tests.
  GameConfig::SelectingModId = saved;
  ASSERT_TRUE(song);
  EXPECT_EQ(song->dadNotes.size(), 17u);
  EXPECT_EQ(song->bfNotes.size(), 2u);
}

TEST(SongReader, EmptyChartGivesAnEmptySong) {
  auto song = SongReader::ReadText(ReadFixture("empty_notes.json"), "hollow hymn blue", "empty_notes");
  ASSERT_TRUE(song);
  EXPECT_TRUE(song->dadNotes.empty());
  EXPECT_TRUE(song->bfNotes.empty());
  EXPECT_EQ(song->dadNoteCount + song->bfNoteCount, 0);
}

// text is a std::string because the case has to own what ReadFixture and SectionChart return; the
// other fields point at literals.
struct RejectCase {
  const char* name;
  std::string text;
  const char* mod;
  const char* reason;  // part of the message
};

// Every refusal gives no song, the reason, and exactly one error line naming the chart.
TEST(SongReader, RefusesChartsItCannotRead) {
  // The section counts are one short of what the rule needs. Red reads up to Dad index 157 and so
  // needs 158 sections, blue reads up to Bf index 48 and needs 49. In the last case the added
  // spaces are legal after a JSON value, so only the size can be the reason; they alone fill the
  // limit and the fixture's text goes past it.
  const RejectCase cases[] = {
      {"bad_malformed.json", ReadFixture("bad_malformed.json"), "", "malformed JSON"},
      {"bad_no_song.json", ReadFixture("bad_no_song.json"), "", "no \"song\" object"},
      {"bad_zero_tempo.json", ReadFixture("bad_zero_tempo.json"), "", "tempo"},
      {"bad_negative_tempo.json", ReadFixture("bad_negative_tempo.json"), "", "tempo"},
      {"bad_huge_sustain.json", ReadFixture("bad_huge_sustain.json"), "", "out of range"},
      {"bad_short_colour_range.json", ReadFixture("bad_short_colour_range.json"), "hollow hymn green",
       "Dad sections"},
      {"ChallengEdd 15/14", SectionChart("ChallengEdd", 15, 14), "", "15 Bf sections"},
      {"ChallengEdd 14/15", SectionChart("ChallengEdd", 14, 15), "", "15 Dad sections"},
      {"WellWellWell 14", SectionChart("WellWellWell", 14, 0), "", "15 Dad"},
      {"phantasm 114", SectionChart("phantasm", 114, 0, true), "", "115 Dad"},
      {"Gummy Substance 0", SectionChart("Gummy Substance", 0, 3), "", "1 Dad"},
      {"EEEEChrome 10", SectionChart("EEEEChrome", 3, 10), "", "11 Bf"},
      {"Fresh 2/1", SectionChart("Fresh", 2, 1), "", "2 Bf"},
      {"stray-echo 6", SectionChart("stray-echo", 6, 0), "", "7 Dad"},
      {"red short", SectionChart("Hollow Hymn", 157, 108), "hollow hymn red", "158 Dad"},
      {"blue short Bf", SectionChart("Hollow Hymn", 202, 48), "hollow hymn blue", "49 Bf"},
      {"prism short", SectionChart("Hollow Hymn", 201, 0), "hollow hymn prism", "202 Dad"},
      {"past the size limit", ReadFixture("rows_31.json") + std::string(SongReader::MAX_CHART_BYTES, ' '), "",
       "is larger than 8388608 bytes"},
  };
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // The error count runs on from case to case, so each case compares with the value just before
    // its own read.
    const int errorsBefore = platform::Log::ErrorCount();
    auto song = SongReader::ReadText(c.text, c.mod, c.name, &error);
    EXPECT_FALSE(song);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(platform::Log::ErrorCount(), errorsBefore + 1);
  }
}

}  // namespace
}  // namespace hymnal
