// The scoring rules as plain functions of their inputs.
#include "battle/battle_rules.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

TEST(BattleRules, JudgementBoundsScaleWithTheCanvas) {
  struct Row {
    float distance, h;
    EatType want;
  };
  for (Row r : {Row{0, 1920, EatType::SICK}, Row{60, 1920, EatType::SICK}, Row{60.01f, 1920, EatType::GOOD},
                Row{120, 1920, EatType::GOOD}, Row{121, 1920, EatType::BAD}, Row{180, 1920, EatType::BAD},
                Row{181, 1920, EatType::SHIT}, Row{75, 2400, EatType::SICK}, Row{76, 2400, EatType::GOOD},
                Row{225, 2400, EatType::BAD}, Row{226, 2400, EatType::SHIT}})
    EXPECT_EQ(BattleRules::Judge(r.distance, r.h), r.want) << r.distance << " px at H " << r.h;
  EXPECT_FLOAT_EQ(BattleRules::ShortNoteHealth(EatType::SICK), 0.2f);
  EXPECT_FLOAT_EQ(BattleRules::ShortNoteHealth(EatType::GOOD), 0.1f);
  EXPECT_FLOAT_EQ(BattleRules::ShortNoteHealth(EatType::BAD), -0.02f);
  EXPECT_FLOAT_EQ(BattleRules::ShortNoteHealth(EatType::SHIT), -0.05f);
}

TEST(BattleRules, HoldScoredByTheFractionHeld) {
  struct Row {
    float held, duration, health;
  };
  for (Row r : {Row{300, 400, 0.2f}, Row{299.9f, 400, 0.1f}, Row{200, 400, 0.1f}, Row{199.9f, 400, -0.02f},
                Row{100, 400, -0.02f}, Row{99.9f, 400, -0.05f}, Row{0, 400, -0.05f}, Row{0, 0, 0.2f}})
    EXPECT_FLOAT_EQ(BattleRules::HoldHealth(r.held, r.duration), r.health) << r.held << " of " << r.duration;
}

TEST(BattleRules, PressedReceptorGrowsToTheBumpOrTheDefault) {
  EXPECT_FLOAT_EQ(BattleRules::ReceptorPressScale(0), 1.2f);
  EXPECT_FLOAT_EQ(BattleRules::ReceptorPressScale(43), 1.2f);
  EXPECT_FLOAT_EQ(BattleRules::ReceptorPressScale(11), 1.8f);
}

}  // namespace
}  // namespace hymnal
