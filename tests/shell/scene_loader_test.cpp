#include "shell/scene_loader.h"

#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"
#include "services/ads_test_support.h"
#include "services/iron_source_manager.h"
#include "shell/launch.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

using platform::GameObject;

// A scene that never says it is ready, and one that does when it starts.
const platform::SceneRegistration TARGET("ShellTestTarget", [] { GameObject::Create("target"); });

class ReadyWhenStarted : public platform::Component {
 public:
  void Start() override { SceneLoader::instance()->UnLoad(); }
};
const platform::SceneRegistration READY("ShellTestReady",
                                        [] { GameObject::Create("ready")->AddComponent<ReadyWhenStarted>(); });

// A scene that places a switcher of its own.
const platform::SceneRegistration WITH_LOADER("ShellTestWithLoader", [] {
  GameObject* o = GameObject::Create("SecondLoader");
  auto* loader = o->AddComponent<SceneLoader>();
  loader->overlay = GameObject::CreateUI("overlay", o->transform());
});

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    fake = &static_cast<test::FakeAds&>(platform::AdMediation::Install(std::make_unique<test::FakeAds>()));
    PrepareLaunch();
    h.Frames(1);
    loader = SceneLoader::instance();
    ASSERT_NE(loader, nullptr);
    IronSourceManager::instance()->lastShow = -100.0f;  // past the pacing window
  }
  void TearDown() override { GameConfig::ResetToDefaults(); }
  bool OverlayUp() const { return loader->overlay->activeSelf(); }

  platform::SceneHarness h;
  test::FakeAds* fake = nullptr;
  SceneLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, SwitchWaitsForTheAdAndKeepsTheOverlayUntilUnLoad) {
  loader->LoadScene("ShellTestTarget");
  EXPECT_TRUE(loader->isLoading);
  EXPECT_TRUE(OverlayUp());
  h.Seconds(0.45);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 0);
  h.Seconds(0.1);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  EXPECT_EQ(test::CountEvents(h.dataDir(), "interstitial_show_ShellTestTarget"), 1);

  h.Seconds(1.0);  // the ad is on screen: nothing loads yet
  EXPECT_NE(h.engine().activeSceneName(), "ShellTestTarget");
  platform::Application::SetTargetFrameRate(60);  // the scene being left asked for another rate
  fake->events.interstitialClosed.Fire();
  h.Frames(2);
  EXPECT_EQ(h.engine().activeSceneName(), "ShellTestTarget");
  EXPECT_EQ(platform::Application::targetFrameRate(), 30);  // the switch brought it back

  h.Seconds(1.0);  // the opened scene has not said it is ready
  EXPECT_TRUE(OverlayUp());
  platform::Application::SetTargetFrameRate(60);  // the opened scene asks for its own rate
  loader->UnLoad();
  EXPECT_FALSE(OverlayUp());
  EXPECT_FALSE(loader->isLoading);
  EXPECT_EQ(platform::Application::targetFrameRate(), 60);  // and keeps it

  platform::Application::SetTargetFrameRate(45);
  loader->UnLoad();  // no switch under way: nothing changes
  EXPECT_EQ(platform::Application::targetFrameRate(), 45);
  EXPECT_EQ(SceneLoader::instance(), loader);  // the switcher survived the load
}

TEST_F(SceneLoaderTest, PausedGameClockDoesNotHoldTheSwitch) {
  fake->interstitialReady = false;
  platform::Time::SetTimeScale(0.0f);
  loader->LoadScene("ShellTestReady");
  h.Seconds(0.45);
  EXPECT_NE(h.engine().activeSceneName(), "ShellTestReady");
  h.Seconds(0.1);
  h.Frames(3);
  EXPECT_EQ(h.engine().activeSceneName(), "ShellTestReady");
  EXPECT_FALSE(OverlayUp());
  EXPECT_EQ(test::CountEvents(h.dataDir(), "interstitial_show_ShellTestReady"), 0);
  platform::Time::SetTimeScale(1.0f);
}

TEST_F(SceneLoaderTest, AdThatFailsToOpenDoesNotStopTheSwitch) {
  loader->LoadScene("ShellTestReady");
  h.Seconds(0.55);
  ASSERT_EQ(fake->Count("ShowInterstitial"), 1);
  fake->events.interstitialShowFailed.Fire("no fill");
  h.Frames(3);
  EXPECT_EQ(h.engine().activeSceneName(), "ShellTestReady");
  EXPECT_FALSE(OverlayUp());
}

TEST_F(SceneLoaderTest, SwitcherOfALaterSceneRemovesItself) {
  h.Open("ShellTestWithLoader");
  h.Frames(1);
  EXPECT_EQ(SceneLoader::instance(), loader);
  EXPECT_EQ(GameObject::Find("SecondLoader"), nullptr);
  EXPECT_NE(GameObject::Find("SceneLoader"), nullptr);
}

TEST_F(SceneLoaderTest, UnknownSceneLowersTheOverlayAgain) {
  fake->interstitialReady = false;
  loader->LoadScene("NoSuchScene");
  h.Seconds(0.6);
  EXPECT_FALSE(loader->isLoading);
  EXPECT_FALSE(OverlayUp());
}

// A run that opens a scene directly: the launch steps ran and the process objects stay.
TEST_F(SceneLoaderTest, PrepareLaunchServesADirectStart) {
  h.Open("ShellTestTarget");
  h.Frames(1);
  EXPECT_EQ(SceneLoader::instance(), loader);
  EXPECT_TRUE(IronSourceManager::instance());
  EXPECT_EQ(h.engine().prefs().GetInt("hollow hymn blue"), 1);
  EXPECT_EQ(GameConfig::GachaToken, 5);
  EXPECT_EQ(GameConfig::listPlayingBfSectionIdx.size(), 13u);
  EXPECT_FALSE(loader->isLoading);
}

}  // namespace
}  // namespace hymnal
