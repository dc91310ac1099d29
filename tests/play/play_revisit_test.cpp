// The Play scene reached as a player reaches it, twice: start-up, PLAY on the chosen mod, back to
// the mod selection, PLAY again. The second visit finds its pictures kept and decodes none.
#include "config/game_config.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/resources/resources.h"
#include "services/iron_source_manager.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

TEST(PlayRevisit, SecondVisitThroughTheSwitcherDecodesNoPicture) {
  GameConfig::ResetToDefaults();
  {
    platform::SceneHarness h;
    h.Open("Start");
    ASSERT_TRUE(IronSourceManager::instance());
    IronSourceManager::instance()->isTest = true;  // no interstitial between the scenes
    h.Seconds(2.0);
    ASSERT_EQ(h.engine().activeSceneName(), "SelectMod");
    const platform::PictureCache& pictures = h.engine().resources().pictures();

    int64_t afterFirstVisit = 0;
    for (int visit = 0; visit < 2; ++visit) {
      ASSERT_TRUE(h.Click("//btnPlay")) << "visit " << visit;
      h.Seconds(3.0);
      ASSERT_EQ(h.engine().activeSceneName(), "PlayScene") << "visit " << visit;
      if (visit == 0) {
        afterFirstVisit = pictures.decodes();
        EXPECT_GT(afterFirstVisit, 0);
      } else {
        EXPECT_EQ(pictures.decodes(), afterFirstVisit) << "the second visit decoded pictures again";
      }
      h.Tap(platform::Key::Escape);
      h.Seconds(2.0);
      ASSERT_EQ(h.engine().activeSceneName(), "SelectMod") << "visit " << visit;
    }
  }
  GameConfig::ResetToDefaults();
}

}  // namespace
}  // namespace hymnal
