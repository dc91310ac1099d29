/*
 * Checks the rules behind the Play scene's texts, lanes, battle button and row timing, and where
 * the arrows of a row stand. Both are called as plain functions, with no engine or scene set up.
 * The first two tests compare against fixed results, while the last checks properties that must
 * hold for each row length it tries.
 */
#include "play/play_rules.h"
#include "shell/arrow_row.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace hymnal {
namespace {

using namespace PlayRules;

TEST(PlayRules, NoteProgressFigure) {
  struct Case {
    int dadNote, bfNote, dadCount, bfCount;
    const char* text;
  };
  // 14 of 139 + 130 notes is 14 / 269 = 5.204 %, shown with two decimals. The last two cases have
  // no notes to divide by and must still read 0.00%.
  for (const Case& c : {Case{0, 0, 139, 130, "0.00%"}, Case{14, 0, 139, 130, "5.20%"}, Case{1, 0, 2, 1, "33.33%"},
                        Case{2, 1, 2, 1, "100.00%"}, Case{0, 0, 0, 0, "0.00%"}, Case{3, 0, 0, 0, "0.00%"}})
    EXPECT_EQ(NoteProgressText(c.dadNote, c.bfNote, c.dadCount, c.bfCount), c.text)
        << c.dadNote << "+" << c.bfNote << " of " << c.dadCount << "+" << c.bfCount;
}

TEST(PlayRules, LanesAndTheBattleRule) {
  EXPECT_STREQ(LaneName(0), "left");
  EXPECT_STREQ(LaneName(1), "down");
  EXPECT_STREQ(LaneName(2), "up");
  EXPECT_STREQ(LaneName(3), "right");
  EXPECT_STREQ(LaneName(4), "left");
  EXPECT_STREQ(LaneName(-1), "left");
  EXPECT_EQ(VoiceLane(4), 0);
  EXPECT_EQ(VoiceLane(3), 3);

  EXPECT_TRUE(BattleUnlocked(1, "BfPrism3D", 1));
  EXPECT_FALSE(BattleUnlocked(0, "BfPrism3D", 1));
  EXPECT_FALSE(BattleUnlocked(1, "BfPrism3D", 0));
  EXPECT_FALSE(BattleUnlocked(1, "", 1));
  // The hint names exactly what is still locked, and nothing once the button shows.
  EXPECT_EQ(BattleHint(1, "BfPrism3D", 1), "");
  EXPECT_EQ(BattleHint(0, "BfPrism3D", 0), "Battle opens with the second singer and the music");
  EXPECT_EQ(BattleHint(0, "BfPrism3D", 1), "Battle opens with the second singer");
  EXPECT_EQ(BattleHint(1, "BfPrism3D", 0), "Battle opens with the music: finish both sides");
  EXPECT_EQ(BattleHint(1, "", 1), "No battle in this mod");

  // The two values fit a floor of 0.5 s: 0.2 is raised to it and 0.8 is kept.
  EXPECT_FLOAT_EQ(RowChangeDelay(0.2f), 0.5f);
  EXPECT_FLOAT_EQ(RowChangeDelay(0.8f), 0.8f);
}

TEST(ArrowRow, ArrowsOfARowStandApartOnOneOrTwoCentredLines) {
  for (int count : {1, 4, 8, 9, 15}) {
    std::set<std::pair<float, float>> places;
    float sumX[2] = {0, 0};
    int onLine[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
      glm::vec2 p = ArrowRow::Place(i, count);
      places.insert({p.x, p.y});
      const int line = p.y < 0 ? 1 : 0;
      sumX[line] += p.x;
      ++onLine[line];
      EXPECT_LE(std::abs(p.x), 540.0f - ArrowRow::PITCH / 2)
          << "arrow " << i << " of " << count << " off the screen";
      // Only neighbours on the same line are one pitch apart; the first arrow of the second line
      // has no left neighbour to measure from.
      if (i > 0 && ArrowRow::Place(i - 1, count).y == p.y) {
        EXPECT_FLOAT_EQ(p.x - ArrowRow::Place(i - 1, count).x, ArrowRow::PITCH);
      }
    }
    // The set drops equal places, so a smaller size means two arrows stand on the same spot.
    EXPECT_EQ(places.size(), static_cast<size_t>(count));
    EXPECT_EQ(onLine[1] > 0, count > ArrowRow::PER_LINE) << count;
    for (int line = 0; line < 2; ++line) {
      if (onLine[line]) {
        EXPECT_NEAR(sumX[line], 0.0f, 1e-3f) << "line " << line << " of " << count << " is not centred";
      }
    }
  }
}

}  // namespace
}  // namespace hymnal
