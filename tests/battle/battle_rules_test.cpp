// The scoring rules as plain functions of their inputs.
#include "battle/battle_rules.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

// At the notes' speed of 1280 pixels a second, 60, 120 and 180 pixels take 46.875, 93.75 and
// 140.625 ms. Each bound belongs to the better label.
TEST(BattleRules, JudgementBoundsAreTheDesignPixelsAsTimes) {
  struct Row {
    double errorMs;
    EatType want;
  };
  for (Row r : {Row{0, EatType::SICK}, Row{46.875, EatType::SICK}, Row{46.876, EatType::GOOD},
                Row{93.75, EatType::GOOD}, Row{93.751, EatType::BAD}, Row{140.625, EatType::BAD},
                Row{140.626, EatType::SHIT}, Row{500, EatType::SHIT}}) {
    EXPECT_EQ(BattleRules::Judge(r.errorMs), r.want) << r.errorMs << " ms late";
    EXPECT_EQ(BattleRules::Judge(-r.errorMs), r.want) << r.errorMs << " ms early";
  }
  // These are 215 and 210 pixels at the same speed, so a note becomes hittable slightly further
  // from the line than the point where it is missed.
  EXPECT_DOUBLE_EQ(BattleRules::HITTABLE_BEFORE_MS, 167.96875);
  EXPECT_DOUBLE_EQ(BattleRules::MISS_AFTER_MS, 164.0625);
  EXPECT_FLOAT_EQ(BattleRules::ShortNoteHealth(EatType::SICK), 0.2f);
  EXPECT_FLOAT_EQ(BattleRules::ShortNoteHealth(EatType::GOOD), 0.1f);
  EXPECT_FLOAT_EQ(BattleRules::ShortNoteHealth(EatType::BAD), -0.02f);
  EXPECT_FLOAT_EQ(BattleRules::ShortNoteHealth(EatType::SHIT), -0.05f);
}

// The bounds are three quarters, a half and a quarter of the duration, each inclusive: 300 of 400
// earns the full 0.2. A duration of zero also earns it, with no division by zero showing through.
TEST(BattleRules, HoldScoredByTheFractionHeld) {
  struct Row {
    float held, duration, health;
  };
  for (Row r : {Row{300, 400, 0.2f}, Row{299.9f, 400, 0.1f}, Row{200, 400, 0.1f}, Row{199.9f, 400, -0.02f},
                Row{100, 400, -0.02f}, Row{99.9f, 400, -0.05f}, Row{0, 400, -0.05f}, Row{0, 0, 0.2f}})
    EXPECT_FLOAT_EQ(BattleRules::HoldHealth(r.held, r.duration), r.health) << r.held << " of " << r.duration;
}

// Of these inputs 11 has its own scale, while 0 and 43 fall back to 1.2.
TEST(BattleRules, PressedReceptorGrowsToTheBumpOrTheDefault) {
  EXPECT_FLOAT_EQ(BattleRules::ReceptorPressScale(0), 1.2f);
  EXPECT_FLOAT_EQ(BattleRules::ReceptorPressScale(43), 1.2f);
  EXPECT_FLOAT_EQ(BattleRules::ReceptorPressScale(11), 1.8f);
}

}  // namespace
}  // namespace hymnal
