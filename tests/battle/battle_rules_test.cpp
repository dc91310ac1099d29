// The scoring rules and the screen functions as plain functions of their inputs.
#include "battle/battle_rules.h"
#include "battle/game_utils_screen.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

TEST(BattleScreen, ReferenceHeightBySquareOfTheScreen) {
  struct Row {
    int width, height;
    float h;
  };
  for (Row r : {Row{1080, 1920, 1920.0f}, Row{1080, 2400, 2400.0f}, Row{720, 1600, 2400.0f}, Row{1080, 2340, 2340.0f},
                Row{1536, 2048, 1920.0f},  // 4:3 tablet
                Row{720, 1280, 1920.0f},   // exactly 16:9 is not taller
                Row{1920, 1080, 1920.0f}, Row{0, 0, 1920.0f}})
    EXPECT_FLOAT_EQ(GameUtils::ScreenHeightFor(r.width, r.height), r.h) << r.width << "x" << r.height;
}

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
