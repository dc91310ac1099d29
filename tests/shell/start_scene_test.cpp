#include "shell/start_scene_controller.h"

#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"
#include "platform/render/image_io.h"
#include "platform/storage/prefs.h"
#include "platform/ui/text.h"
#include "services/ads_test_support.h"
#include "services/iron_source_manager.h"
#include "shell/launch.h"
#include "shell/scene_loader.h"
#include "shell/toast.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace hymnal {
namespace {

using platform::GameObject;

// The caption's changes over fixed steps of 0.02 s, from the text it starts with.
std::vector<std::string> CaptionChanges(const std::string& start, int steps, std::vector<int>* gaps) {
  platform::SceneHarness h;
  auto* text = GameObject::CreateUI("loading", nullptr)->AddComponent<platform::Text>();
  text->text = start;
  auto* controller = GameObject::Create("controller")->AddComponent<StartSceneController>();
  controller->loading = text;
  std::vector<std::string> seen;
  int last = 0;
  for (int i = 1; i <= steps; ++i) {
    std::string before = text->text;
    controller->FixedUpdate();  // driven by hand: the controller never starts
    if (text->text != before) {
      seen.push_back(text->text);
      if (gaps) gaps->push_back(i - last);
      last = i;
    }
  }
  return seen;
}

TEST(StartSceneCaption, CyclesItsDotsEveryEightTenthsOfASecond) {
  std::vector<int> gaps;
  auto seen = CaptionChanges("Loading", 205, &gaps);
  const std::vector<std::string> expected = {"Loading.", "Loading..", "Loading...", "Loading", "Loading."};
  EXPECT_EQ(seen, expected);
  for (int gap : gaps) {
    EXPECT_GE(gap, 40);
    EXPECT_LE(gap, 41);
  }
  // A caption that never reads "Loading...." keeps growing.
  const std::vector<std::string> growing = {"Wait.", "Wait..", "Wait...", "Wait....", "Wait....."};
  EXPECT_EQ(CaptionChanges("Wait", 205, nullptr), growing);
}

// Colour of the window at a canvas point (pixels from the top-left of a 1080 x 1920 screen).
glm::u8vec4 PixelAt(platform::SceneHarness& h, int x, int y) {
  std::string path = h.dataDir() + "/shot.png";
  EXPECT_TRUE(h.Screenshot(path));
  platform::Texture picture;
  EXPECT_TRUE(platform::DecodeImage(path, picture, nullptr));
  size_t at = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
  return {picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2], picture.rgba[at + 3]};
}

class StartSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { GameConfig::ResetToDefaults(); }
  void TearDown() override {
    GameConfig::ResetToDefaults();
    IronSourceManager::TIME_SHOW_ADS = 30.0f;
  }
  bool OverlayUp() const {
    GameObject* o = h.Find("SceneLoader/overlay");
    return o && o->activeInHierarchy();
  }
  int Events(const std::string& id) const { return test::CountEvents(h.dataDir(), id); }
  platform::SceneHarness h;
};

// The start-up with the local ad network filled: the overlay, then the interstitial above it,
// then the mod selection scene once the ad closes.
TEST_F(StartSceneTest, ReachesTheModSelectionThroughAnInterstitial) {
  IronSourceManager::TIME_SHOW_ADS = 0.0f;  // an ad may come at once after start-up
  h.Open("Start");
  h.Seconds(0.5);
  EXPECT_EQ(h.Get<platform::Text>("Canvas/loading")->text, "Loading");
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(h.engine().prefs().GetInt("hollow hymn blue"), 1);  // seeded at start

  h.Seconds(0.8);  // 1.3 s: switch under way, overlay drawn over the start-up scene
  EXPECT_TRUE(OverlayUp());
  glm::u8vec4 overlay = PixelAt(h, 540, 1500);
  EXPECT_LT(overlay.b, 40);  // the overlay's dark colour, not the start-up scene's violet
  EXPECT_EQ(h.Get<platform::Text>("Canvas/loading")->text, "Loading.");

  h.Seconds(0.5);  // 1.8 s: the interstitial is on screen, the load waits for it
  ASSERT_NE(h.Find("AdPanel"), nullptr);
  EXPECT_EQ(h.engine().activeSceneName(), "Start");
  EXPECT_TRUE(OverlayUp());
  EXPECT_EQ(Events("interstitial_show_SelectMod"), 1);

  h.Seconds(3.5);
  EXPECT_EQ(h.engine().activeSceneName(), "SelectMod");
  EXPECT_EQ(h.Find("AdPanel"), nullptr);
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(GameObject::Find("StartSceneController"), nullptr);
  EXPECT_EQ(Events("interstitial_show_SelectMod"), 1);
}

TEST_F(StartSceneTest, ReachesTheModSelectionWithoutAnyAdInTestMode) {
  h.Open("Start");
  ASSERT_TRUE(IronSourceManager::instance());
  IronSourceManager::instance()->isTest = true;  // as --ads test sets it
  h.Seconds(1.4);
  EXPECT_TRUE(OverlayUp());
  h.Seconds(0.3);
  EXPECT_EQ(h.engine().activeSceneName(), "SelectMod");
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(h.Find("AdPanel"), nullptr);
  EXPECT_EQ(h.Find("AdBanner"), nullptr);
  EXPECT_TRUE(test::AnalyticsEvents(h.dataDir()).empty());
}

// A store that cannot be opened: the launch still seeds (in memory) and says once, on screen,
// that progress will not be saved.
TEST(StartSceneUnsavedStore, SaysOnceThatProgressWillNotBeSaved) {
  GameConfig::ResetToDefaults();
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("hymnal-unsaved-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data / "prefs.sqlite");  // a folder where the file should be
  {
    platform::SceneHarness h({.dataDir = data.string()});
    EXPECT_FALSE(h.engine().prefs().saving());
    h.Open("Start");
    h.Frames(2);
    EXPECT_EQ(Toast::Current(), Toast::NOT_SAVED);
    EXPECT_EQ(h.engine().prefs().GetInt("hollow hymn blue"), 1);
    h.Seconds(Toast::NOTICE_SECONDS + 0.1);
    EXPECT_EQ(Toast::Current(), "");
    RunLaunchSteps();  // a second launch step in the same run says nothing new
    h.Frames(1);
    EXPECT_EQ(Toast::Current(), "");
  }
  std::filesystem::remove_all(data);
  GameConfig::ResetToDefaults();
}

}  // namespace
}  // namespace hymnal
