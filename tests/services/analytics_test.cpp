/*
 * Sends three design events, a click and two battle results through GameUtils, then reads the JSON
 * lines back from the harness's data directory and checks them in the order they were sent.
 */
#include "services/game_utils_analytics.h"

#include "ads_test_support.h"
#include "config/game_config.h"
#include "platform/harness/scene_harness.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

TEST(GameUtilsAnalytics, EventsReachTheFileWithTheirValues) {
  platform::SceneHarness h;
  platform::Analytics::Initialize();
  // The setting is static and outlives this test, so it is put back before the checks, where a
  // failed ASSERT returns early.
  const int saved = GameConfig::SelectingModId;
  GameConfig::SelectingModId = 12;

  GameUtils::LogDesignEvent("zero", 0.0f);
  GameUtils::LogDesignEvent("negative", -1.5f);
  GameUtils::LogDesignEvent("seconds", 27.9f);
  GameUtils::LogClickEvent("Shop");
  GameUtils::LogBattle(GameUtils::ProgressionStatus::Complete);
  GameUtils::LogBattle(GameUtils::ProgressionStatus::Fail);
  GameConfig::SelectingModId = saved;

  auto events = test::AnalyticsEvents(h.dataDir());
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0]["id"], "zero");
  EXPECT_EQ(events[0]["kind"], "design");
  EXPECT_FALSE(events[0].contains("value"));  // exactly 0 sends no value
  EXPECT_EQ(events[1]["value"], -1.5);
  // Widened to double, 27.9f is about 27.8999996 and would not equal 27.9, so the file must hold
  // the short decimal form.
  EXPECT_EQ(events[2]["value"], 27.9);  // the float's own digits
  EXPECT_EQ(events[3]["id"], "click_Shop");
  EXPECT_FALSE(events[3].contains("value"));
  EXPECT_EQ(events[4]["kind"], "progression");
  EXPECT_EQ(events[4]["id"], "play_song_stray echo");
  EXPECT_EQ(events[4]["status"], "complete");
  EXPECT_EQ(events[5]["status"], "fail");
  for (const auto& e : events) EXPECT_TRUE(e["time"].is_number());
}

}  // namespace
}  // namespace hymnal
