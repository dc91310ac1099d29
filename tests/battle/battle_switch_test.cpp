// The battle reached as a player reaches it: start-up, PLAY on the chosen mod, the battle
// button, every step through the scene switcher.
#include "battle/battle_scene_controller.h"
#include "config/game_config.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "services/iron_source_manager.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

TEST(BattleSwitch, BattleRunsAtSixtyThroughTheSwitcherAndPlayGetsThirtyBack) {
  GameConfig::ResetToDefaults();
  {
    platform::SceneHarness h;
    h.Open("Start");
    ASSERT_TRUE(IronSourceManager::instance());
    IronSourceManager::instance()->isTest = true;  // no interstitial between the scenes
    h.Seconds(2.0);
    ASSERT_EQ(h.engine().activeSceneName(), "SelectMod");
    ASSERT_TRUE(h.Click("//btnPlay"));
    h.Seconds(3.0);
    ASSERT_EQ(h.engine().activeSceneName(), "PlayScene");
    EXPECT_EQ(platform::Application::targetFrameRate(), 30);
    ASSERT_TRUE(h.Click("//btnBattle"));
    h.Seconds(1.0);
    ASSERT_EQ(h.engine().activeSceneName(), "BattleScene");
    // The characters load half a second after entry and lower the switcher's overlay.
    for (int second = 0; second < 10; ++second) {
      h.Seconds(1.0);
      ASSERT_EQ(platform::Application::targetFrameRate(), 60) << second + 2 << " s into the battle";
    }
    auto* battle = h.Get<BattleSceneController>("Canvas/BattleSceneController");
    ASSERT_NE(battle, nullptr);
    battle->OnBackClick();
    h.Seconds(3.0);
    ASSERT_EQ(h.engine().activeSceneName(), "PlayScene");
    EXPECT_EQ(platform::Application::targetFrameRate(), 30);
  }
  GameConfig::ResetToDefaults();
}

}  // namespace
}  // namespace hymnal
