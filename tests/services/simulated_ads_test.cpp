// The local ad network with the facade on top: panels, countdowns, the close button, the
// banner, fills, and survival across scene loads.
#include "platform/ads/simulated_ads.h"

#include "ads_test_support.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/ui/text.h"
#include "services/iron_source_manager.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

using platform::AdSimulationSettings;
using platform::GameObject;
using platform::SimulatedAds;

const platform::SceneRegistration EMPTY_SCENE("ServicesTestEmpty", [] { GameObject::Create("nothing"); });

class SimulatedAdsTest : public ::testing::Test {
 protected:
  void Start(AdSimulationSettings settings) {
    sim = &static_cast<SimulatedAds&>(platform::AdMediation::Install(std::make_unique<SimulatedAds>(settings)));
    ads = GameObject::Create("IronSourceManager")->AddComponent<IronSourceManager>();
    h.Frames(1);
    ads->lastShow = -100.0f;  // pacing out of the way
  }
  static AdSimulationSettings Quick() {
    AdSimulationSettings s;
    s.fillDelaySeconds = 0.5f;
    s.interstitialSeconds = 2.0f;
    s.rewardedSeconds = 3.0f;
    s.earlyCloseChance = 0.0f;
    return s;
  }

  platform::SceneHarness h;
  SimulatedAds* sim = nullptr;
  IronSourceManager* ads = nullptr;
};

TEST_F(SimulatedAdsTest, InterstitialPanelCountsDownAboveScenesAndCloses) {
  Start(Quick());
  EXPECT_FALSE(sim->IsInterstitialReady());
  h.Seconds(0.6);
  ASSERT_TRUE(sim->IsInterstitialReady());
  EXPECT_TRUE(sim->IsBannerVisible());

  int closed = 0;
  ads->ShowInterstitialAd("interstitial_show_sim", [&] { ++closed; });
  ASSERT_NE(h.Find("AdPanel"), nullptr);
  EXPECT_FALSE(sim->IsBannerVisible());
  h.Open("ServicesTestEmpty");  // a scene load does not take the ad away
  h.Frames(1);
  ASSERT_NE(h.Find("AdPanel"), nullptr);
  EXPECT_TRUE(ads->_isShowingAds);
  EXPECT_EQ(h.Get<platform::Text>("AdPanel/txtCountdown")->text, "Closes in 2");

  h.Seconds(2.1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(h.Find("AdPanel"), nullptr);
  EXPECT_FALSE(ads->_isShowingAds);
  EXPECT_TRUE(sim->IsBannerVisible());
  EXPECT_EQ(test::CountEvents(h.dataDir(), "interstitial_show_sim"), 1);
}

TEST_F(SimulatedAdsTest, RewardedPaysWhenWatchedToTheEndOnly) {
  Start(Quick());
  h.Seconds(0.6);
  int rewards = 0;
  ads->ShowRewardedAds([&] { ++rewards; });
  h.Seconds(3.1);
  EXPECT_EQ(rewards, 1);

  h.Seconds(0.6);  // the next video fills
  ASSERT_TRUE(sim->IsRewardedVideoAvailable());
  ads->ShowRewardedAds([&] { ++rewards; });
  h.Seconds(1.0);
  ASSERT_TRUE(h.Click("AdPanel/btnClose"));
  h.Frames(1);
  EXPECT_EQ(h.Find("AdPanel"), nullptr);
  EXPECT_EQ(rewards, 1);
}

TEST_F(SimulatedAdsTest, ViewerWhoAlwaysClosesEarlyNeverEarns) {
  AdSimulationSettings s = Quick();
  s.earlyCloseChance = 1.0f;
  Start(s);
  h.Seconds(0.6);
  int rewards = 0;
  ads->ShowRewardedAds([&] { ++rewards; });
  h.Seconds(3.5);
  EXPECT_EQ(h.Find("AdPanel"), nullptr);
  EXPECT_EQ(rewards, 0);
}

TEST_F(SimulatedAdsTest, NoneModeFillsNothing) {
  auto data = platform::JsonDocument::Parse(R"({"interstitialAvailable": true, "fillDelaySeconds": 0})", nullptr);
  Start(AdSimulationSettings::ForMode("none", data->Root()));
  h.Seconds(2.0);
  EXPECT_FALSE(sim->IsInterstitialReady());
  EXPECT_FALSE(sim->IsRewardedVideoAvailable());
  EXPECT_FALSE(sim->IsBannerVisible());
  int closed = 0;
  ads->ShowInterstitialAd("interstitial_show_none", [&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(h.Find("AdPanel"), nullptr);
}

TEST(AdSimulationSettings, MissingMembersKeepDefaultsAndNumbersAreClamped) {
  auto data = platform::JsonDocument::Parse(R"({"rewardedAvailable": false, "earlyCloseChance": 4,
                                                "fillDelaySeconds": -3})",
                                            nullptr);
  AdSimulationSettings s = AdSimulationSettings::FromJson(data->Root());
  EXPECT_TRUE(s.interstitialAvailable);
  EXPECT_FALSE(s.rewardedAvailable);
  EXPECT_FLOAT_EQ(s.earlyCloseChance, 1.0f);
  EXPECT_FLOAT_EQ(s.fillDelaySeconds, 0.0f);
  EXPECT_FLOAT_EQ(s.interstitialSeconds, 3.0f);
}

}  // namespace
}  // namespace hymnal
