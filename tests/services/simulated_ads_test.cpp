// The local ad network with the facade on top: panels, countdowns, the close button, the
// banner, fills, survival across scene loads, and the seeded viewer who closes early.
#include "platform/ads/simulated_ads.h"

#include "ads_test_support.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/ui/text.h"
#include "services/iron_source_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace hymnal {
namespace {

using platform::AdSimulationSettings;
using platform::GameObject;
using platform::SimulatedAds;

// Registers itself during static initialization, so a test can open the scene by name.
const platform::SceneRegistration EMPTY_SCENE("ServicesTestEmpty", [] { GameObject::Create("nothing"); });

// Set-up is a separate Start call and not SetUp, because each test chooses its own simulation
// settings first.
class SimulatedAdsTest : public ::testing::Test {
 protected:
  void Start(AdSimulationSettings settings) {
    // Replaces the network the harness brought along, and does so before the facade exists, so the
    // facade sets up this one.
    sim = &static_cast<SimulatedAds&>(platform::AdMediation::Install(std::make_unique<SimulatedAds>(settings)));
    ads = GameObject::Create("IronSourceManager")->AddComponent<IronSourceManager>();
    // The facade's start writes the current time to lastShow, so this frame must run before the
    // next line overrides it.
    h.Frames(1);
    ads->lastShow = -100.0f;  // pacing out of the way
  }
  // Short times that differ from each other, so a few simulated seconds cover a fill and a whole
  // ad. The zero chance keeps random closes out.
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
  // Just past the 0.5 s fill delay; the single frame in Start was too short for it.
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

  // Nobody clicks: the panel closes by itself once its 2 s are over.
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
  int rewards = 0, missed = 0;
  // The second argument is the result callback, left out here; the third runs when the video
  // closes without a reward.
  ads->ShowRewardedAds([&] { ++rewards; }, nullptr, [&] { ++missed; });
  h.Seconds(3.1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(missed, 0);

  h.Seconds(0.6);  // the next video fills
  ASSERT_TRUE(sim->IsRewardedVideoAvailable());
  ads->ShowRewardedAds([&] { ++rewards; }, nullptr, [&] { ++missed; });
  // One second into a 3 s video, so the click on the close button comes before the reward is
  // earned.
  h.Seconds(1.0);
  ASSERT_TRUE(h.Click("AdPanel/btnClose"));
  h.Frames(1);
  EXPECT_EQ(h.Find("AdPanel"), nullptr);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(missed, 1);
}

TEST_F(SimulatedAdsTest, ViewerWhoAlwaysClosesEarlyNeverEarns) {
  AdSimulationSettings s = Quick();
  s.randomEarlyClose = true;
  s.earlyCloseChance = 1.0f;
  Start(s);
  h.Seconds(0.6);
  int rewards = 0, missed = 0;
  ads->ShowRewardedAds([&] { ++rewards; }, nullptr, [&] { ++missed; });
  // Longer than the full 3 s video, so the panel is gone by now wherever the random close fell.
  h.Seconds(3.5);
  EXPECT_EQ(h.Find("AdPanel"), nullptr);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(missed, 1);
}

TEST_F(SimulatedAdsTest, EarlyCloseChanceAloneClosesNothing) {
  AdSimulationSettings s = Quick();
  s.earlyCloseChance = 1.0f;  // without randomEarlyClose
  Start(s);
  h.Seconds(0.6);
  int rewards = 0;
  ads->ShowRewardedAds([&] { ++rewards; });
  h.Seconds(3.5);
  EXPECT_EQ(rewards, 1);
}

// For each of a dozen rewarded videos in a row: the 0.1 s ticks it ran before an early close,
// or -1 when it paid out. Half of them are closed early.
std::vector<int> EarlyCloses(unsigned seed) {
  AdSimulationSettings s;
  // No delay, so the single tick at the top of each round is enough to fill the next video.
  s.fillDelaySeconds = 0.0f;
  s.rewardedSeconds = 5.0f;
  s.randomEarlyClose = true;
  s.earlyCloseChance = 0.5f;
  s.seed = seed;
  // Runs without harness or facade: time moves only through Tick, and the seed is the only setting
  // that differs between calls.
  SimulatedAds sim(s);
  bool closed = false, paid = false;
  sim.events.rewardedVideoClosed.Add([&] { closed = true; });
  sim.events.rewardedVideoRewarded.Add([&](const platform::AdPlacement&) { paid = true; });
  sim.Init("key");
  std::vector<int> outcomes;
  for (int video = 0; video < 12; ++video) {
    sim.Tick(0.1f);  // fills
    EXPECT_TRUE(sim.IsRewardedVideoAvailable());
    sim.ShowRewardedVideo();
    closed = paid = false;
    int ticks = 0;
    // A full video takes about 50 ticks (5 s at 0.1 s each). The limit of 100 keeps a video that
    // never closes from hanging the test.
    while (!closed && ticks < 100) {
      sim.Tick(0.1f);
      ++ticks;
    }
    outcomes.push_back(paid ? -1 : ticks);
  }
  return outcomes;
}

TEST(SimulatedAdsSeed, SameSeedSameViewerOthersDiffer) {
  // Each call builds a fresh network, so equal lists mean the outcome comes from the seed and not
  // from state left by an earlier run.
  EXPECT_EQ(EarlyCloses(5), EarlyCloses(5));
  std::set<std::vector<int>> seen;
  for (unsigned seed : {1u, 2u, 3u, 4u}) seen.insert(EarlyCloses(seed));
  // Two distinct sequences among the four are enough, since different seeds may happen to give the
  // same one.
  EXPECT_GT(seen.size(), 1u);
}

TEST(SimulatedAdsSeed, NetworkOfTheRunFollowsItsSeedAndClosesNothingAtRandom) {
  for (unsigned seed : {3u, 42u}) {
    platform::SceneHarness h({.seed = seed});
    // The cast is unchecked and relies on the harness installing a SimulatedAds by default.
    auto& sim = static_cast<SimulatedAds&>(platform::AdMediation::Current());
    EXPECT_EQ(sim.settings().seed, seed);
    EXPECT_FALSE(sim.settings().randomEarlyClose);
  }
}

TEST_F(SimulatedAdsTest, NoneModeFillsNothing) {
  // The data asks for an interstitial without delay, yet mode "none" wins: nothing has filled
  // after 2 s.
  auto data = platform::JsonDocument::Parse(R"({"interstitialAvailable": true, "fillDelaySeconds": 0})", nullptr);
  Start(AdSimulationSettings::ForMode("none", data->Root()));
  h.Seconds(2.0);
  EXPECT_FALSE(sim->IsInterstitialReady());
  EXPECT_FALSE(sim->IsRewardedVideoAvailable());
  EXPECT_FALSE(sim->IsBannerVisible());
  int closed = 0;
  ads->ShowInterstitialAd("interstitial_show_none", [&] { ++closed; });
  // The caller is released at once even though no panel ever opens.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(h.Find("AdPanel"), nullptr);
}

TEST(AdSimulationSettings, MissingMembersKeepDefaultsAndNumbersAreClamped) {
  // Values out of range move to the nearest limit: a chance of 4 becomes 1 and a delay of -3
  // becomes 0. Members left out, such as interstitialSeconds, keep their defaults.
  auto data = platform::JsonDocument::Parse(R"({"rewardedAvailable": false, "earlyCloseChance": 4,
                                                "fillDelaySeconds": -3})",
                                            nullptr);
  AdSimulationSettings s = AdSimulationSettings::FromJson(data->Root());
  EXPECT_TRUE(s.interstitialAvailable);
  EXPECT_FALSE(s.rewardedAvailable);
  EXPECT_FLOAT_EQ(s.earlyCloseChance, 1.0f);
  EXPECT_FLOAT_EQ(s.fillDelaySeconds, 0.0f);
  EXPECT_FLOAT_EQ(s.interstitialSeconds, 3.0f);
  EXPECT_FALSE(s.randomEarlyClose);
  // The parsed document is a temporary that lives until the end of the full expression, long
  // enough for FromJson to read its root.
  EXPECT_TRUE(AdSimulationSettings::FromJson(
                  platform::JsonDocument::Parse(R"({"randomEarlyClose": true})", nullptr)->Root())
                  .randomEarlyClose);
}

}  // namespace
}  // namespace hymnal
