/*
 * Drives the ads facade over a scripted network. The fixture installs a fake, steps one frame so
 * that the facade has started, and each test then asks for an ad and fires the network's events by
 * hand. Callback counters, the fake's call log and the analytics file show what the facade did. A
 * show clears the fake's ready flag and nothing sets it again, so a test that needs another ad
 * must do so itself.
 */
#include "services/iron_source_manager.h"

#include "ads_test_support.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

using test::CountEvents;
using test::FakeAds;

class AdsFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override { Create(false); }

  void Create(bool testMode) {
    // The fake goes in before the facade exists, so the facade's set-up calls land in its log. The
    // mediation layer takes ownership; the pointer kept here is only borrowed.
    fake = &static_cast<FakeAds&>(platform::AdMediation::Install(std::make_unique<FakeAds>()));
    // Awake is held back until isTest has its value, so the component never wakes in the wrong
    // mode.
    h.engine().BeginDeferredAwake();
    ads = platform::GameObject::Create("IronSourceManager")->AddComponent<IronSourceManager>();
    ads->isTest = testMode;
    h.engine().EndDeferredAwake();
    h.Frames(1);  // Start: the network set-up and lastShow
  }
  // Game time since start-up moves past the pacing window.
  void PastPacing() { h.Seconds(IronSourceManager::TIME_SHOW_ADS + 1.0); }
  int Events(const std::string& id) const { return CountEvents(h.dataDir(), id); }

  platform::SceneHarness h;
  FakeAds* fake = nullptr;
  IronSourceManager* ads = nullptr;
  int closed = 0;
  IronSourceManager::Callback onClosed = [this] { ++closed; };
};

TEST_F(AdsFacadeTest, StartsTheNetworkInOrder) {
  const std::vector<std::string> expected = {"Init", "ValidateIntegration", "LoadBanner(top)", "LoadInterstitial"};
  EXPECT_EQ(fake->calls, expected);
  // One handler only: a second subscription would run the close handling twice for a single ad.
  EXPECT_EQ(fake->events.interstitialClosed.size(), 1u);
  // The window starts at set-up and not at zero, so the first interstitial has to wait as well.
  EXPECT_NEAR(ads->lastShow, platform::Time::time(), 1e-4);
}

TEST_F(AdsFacadeTest, SecondInterstitialTenSecondsAfterTheFirstCloseIsPaced) {
  PastPacing();
  ads->ShowInterstitialAd("interstitial_show_A", onClosed);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  EXPECT_EQ(fake->Count("HideBanner"), 1);
  EXPECT_EQ(closed, 0);  // runs when the ad closes
  EXPECT_EQ(Events("interstitial_show_A"), 1);

  fake->events.interstitialOpened.Fire();
  EXPECT_TRUE(ads->_isShowingAds);
  // Makes another ad ready, so that pacing is the only thing left to hold back the second request.
  fake->interstitialReady = true;
  fake->events.interstitialClosed.Fire();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads->_isShowingAds);
  EXPECT_EQ(fake->Count("DisplayBanner"), 1);
  // One load from the set-up and one from the close.
  EXPECT_EQ(fake->Count("LoadInterstitial"), 2);

  // More than 40 s have passed since start-up but only 10 s since the close, so the request is
  // held back only if the first ad restarted the window.
  h.Seconds(10.0);
  ads->ShowInterstitialAd("interstitial_show_B", onClosed);
  EXPECT_EQ(closed, 2);  // at once
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  EXPECT_EQ(Events("interstitial_show_B"), 0);
}

TEST_F(AdsFacadeTest, PacingCountsFromStartUpAndExactlyThirtySecondsPasses) {
  int results = 0;
  ads->ShowInterstitialAd("interstitial_show_early", onClosed, [&](ShowAdsResult) { ++results; });
  EXPECT_EQ(closed, 1);
  // A paced request runs the close callback alone; the result callback hears nothing.
  EXPECT_EQ(results, 0);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 0);
  EXPECT_EQ(Events("interstitial_show_early"), 0);

  // Sets the clock by hand to test the edge: 40 - 10.01 = 29.99 s is still paced, while 40 - 10 =
  // 30 s lets the ad through.
  h.engine().time().time = 40.0;
  ads->lastShow = 10.01f;
  ads->ShowInterstitialAd("interstitial_show_paced", onClosed);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 0);

  ads->lastShow = 10.0f;
  std::vector<ShowAdsResult> got;
  ads->ShowInterstitialAd("interstitial_show_due", onClosed, [&](ShowAdsResult r) { got.push_back(r); });
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  // Success is reported once the ad is shown, without waiting for the close: closed is still 2
  // here.
  EXPECT_EQ(got, std::vector<ShowAdsResult>{ShowAdsResult::Success});
}

TEST_F(AdsFacadeTest, NoInterstitialReadyReleasesTheCallerAndLoadsAnother) {
  PastPacing();
  fake->interstitialReady = false;
  std::vector<ShowAdsResult> got;
  ads->ShowInterstitialAd("interstitial_show_X", onClosed, [&](ShowAdsResult r) { got.push_back(r); });
  EXPECT_EQ(closed, 1);
  // Unlike a paced request, one that finds no ad reports a result as well as running the close
  // callback.
  EXPECT_EQ(got, std::vector<ShowAdsResult>{ShowAdsResult::AdsNotAvailable});
  EXPECT_EQ(fake->Count("LoadInterstitial"), 2);
  EXPECT_EQ(Events("interstitial_show_X"), 0);
}

TEST_F(AdsFacadeTest, RewardedFallsBackToAnInterstitial) {
  int rewards = 0;
  auto reward = [&] { ++rewards; };
  // Stays false for the whole test, so each rewarded request below takes the interstitial route.
  fake->rewardedAvailable = false;

  // Within the pacing window: granted at once, no ad, no replacement event.
  ads->ShowRewardedAds(reward);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 0);
  EXPECT_EQ(Events("interstitial_show_replace_reward"), 0);

  // Nothing ready at all: never granted, only the result says so.
  PastPacing();
  fake->interstitialReady = false;
  std::vector<ShowAdsResult> got;
  ads->ShowRewardedAds(reward, [&](ShowAdsResult r) { got.push_back(r); });
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(got, std::vector<ShowAdsResult>{ShowAdsResult::AdsNotAvailable});

  // An interstitial in its place: granted when it closes.
  fake->interstitialReady = true;
  // No time passes after the failed request, so this show also proves that finding no ad does not
  // restart the pacing window.
  ads->ShowRewardedAds(reward);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  EXPECT_EQ(Events("interstitial_show_replace_reward"), 1);
  EXPECT_EQ(rewards, 1);
  fake->events.interstitialOpened.Fire();
  fake->events.interstitialClosed.Fire();
  EXPECT_EQ(rewards, 2);
}

TEST_F(AdsFacadeTest, RewardedPaysOnlyWhenRewardedBeforeClose) {
  int rewards = 0;
  ads->ShowRewardedAds([&] { ++rewards; });
  EXPECT_EQ(fake->Count("ShowRewardedVideo"), 1);
  fake->events.rewardedVideoOpened.Fire();
  fake->events.rewardedVideoRewarded.Fire(platform::AdPlacement{});
  fake->events.rewardedVideoClosed.Fire();
  EXPECT_EQ(rewards, 1);

  fake->rewardedAvailable = true;
  ads->ShowRewardedAds([&] { ++rewards; });
  // The new request must clear what the first video left behind, or the early close below could
  // pay out on it.
  EXPECT_FALSE(ads->_isFinishVideo);
  fake->events.rewardedVideoOpened.Fire();
  fake->events.rewardedVideoClosed.Fire();  // closed early
  EXPECT_EQ(rewards, 1);

  // The close restarted the pacing window for interstitials.
  ads->ShowInterstitialAd("interstitial_show_after_reward", onClosed);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 0);
}

// A ready ad that then fails to open must not leave its caller waiting.
TEST_F(AdsFacadeTest, AdThatFailsToOpenReleasesItsCallback) {
  PastPacing();
  ads->ShowInterstitialAd("interstitial_show_Y", onClosed);
  EXPECT_EQ(closed, 0);
  fake->events.interstitialShowFailed.Fire("no fill");
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ads->_isShowingAds);
  fake->events.interstitialClosed.Fire();  // a stray close does not run it again
  EXPECT_EQ(closed, 1);

  int rewards = 0;
  ads->ShowRewardedAds([&] { ++rewards; });
  fake->events.rewardedVideoShowFailed.Fire("no fill");
  // The failure has ended the request, so a late reward event and the close after it pay nothing.
  fake->events.rewardedVideoRewarded.Fire(platform::AdPlacement{});
  fake->events.rewardedVideoClosed.Fire();
  EXPECT_EQ(rewards, 0);
}

// Runs the same fixture with isTest on. This SetUp replaces the base one instead of calling it, so
// just one facade is made.
class AdsFacadeTestModeTest : public AdsFacadeTest {
 protected:
  void SetUp() override { Create(true); }
};

TEST_F(AdsFacadeTestModeTest, RunsEveryCallbackAtOnceWithoutTheNetwork) {
  // With pacing out of the way, test mode alone explains why no ad is shown.
  PastPacing();
  int rewards = 0;
  ads->ShowInterstitialAd("interstitial_show_T", onClosed);
  ads->ShowRewardedAds([&] { ++rewards; });
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewards, 1);
  // Even the set-up calls are absent: in test mode the facade does not start the network.
  EXPECT_TRUE(fake->calls.empty());
  EXPECT_EQ(Events("interstitial_show_T"), 0);
}

TEST_F(AdsFacadeTest, InstanceFindsOrMakesTheFacade) {
  EXPECT_EQ(IronSourceManager::Instance(), ads);
  // A second facade object removes itself.
  auto* second = platform::GameObject::Create("IronSourceManager2")->AddComponent<IronSourceManager>();
  EXPECT_TRUE(second->IsDestroying());
  EXPECT_EQ(IronSourceManager::Instance(), ads);
  ads->SetRemoveInterstitialAds(1);
  EXPECT_EQ(h.engine().prefs().GetInt("iron_source_manager_removed_interstitial_ads"), 1);
  EXPECT_FALSE(ads->IsRemovedInterstitialAds());
}

}  // namespace
}  // namespace hymnal
