/*
 * Shows full-screen ads through the mediation service and turns its events back into the callers'
 * callbacks. A show call either answers at once or stores the callbacks, and the later closed or
 * failed event runs or drops them, brings the banner back and, for interstitials, loads the next
 * ad. One slot per kind of callback is shared by all callers, so a new show replaces what the last
 * one stored. Start has to run first outside test mode, since it initialises the service and
 * subscribes to the events.
 */
#include "services/iron_source_manager.h"

#include "config/stored_keys.h"
#include "platform/ads/ad_mediation.h"
#include "platform/analytics/analytics.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/storage/prefs.h"
#include "platform/util/log.h"

#include <nlohmann/json.hpp>

namespace hymnal {

namespace {
float Now() { return static_cast<float>(platform::Time::time()); }
}  // namespace

// The search covers a facade that is in a loaded scene but not registered yet; one being destroyed
// is passed over, as adopting it would leave callers with a dying object.
IronSourceManager* IronSourceManager::Instance() {
  if (IronSourceManager* live = instance()) return live;
  for (platform::GameObject* root : platform::Engine::Current().OrderedRoots()) {
    auto* found = root->GetComponentInChildren<IronSourceManager>();
    if (found && !found->IsDestroying()) {
      Adopt(found);
      return found;
    }
  }
  platform::GameObject* o = platform::GameObject::Create("IronSourceManager");
  auto* made = o->AddComponent<IronSourceManager>();
  // Only a facade made here takes its mode from the engine options; one found in a scene keeps its
  // own isTest. Start reads the flag, so it is set right after creation.
  made->isTest = platform::Engine::Current().options().adsMode == "test";
  return made;
}

void IronSourceManager::Start() {
  if (instance() != this || started_) return;  // a duplicate on its way out
  started_ = true;
  if (!isTest) {
    platform::PartnerAdNetwork::Initialize();
    platform::AdMediation& sdk = Sdk();
    sdk.Init(ironSourceKeyAndroid);
    sdk.ValidateIntegration();
    sdk.LoadBanner(platform::BannerSize::Banner, platform::BannerPosition::Top);
    sdk.LoadInterstitial();
    Subscribe();
  }
  // Counts as an ad just closed, so the first interstitial waits a full TIME_SHOW_ADS after
  // start-up too.
  lastShow = Now();
}

platform::AdMediation& IronSourceManager::Sdk() { return platform::AdMediation::Current(); }

void IronSourceManager::Subscribe() {
  // The handlers hold a handle and not a bare pointer, so an event that arrives after this object
  // is gone finds null and does nothing.
  platform::Handle<IronSourceManager> self(this);
  platform::AdEvents& e = Sdk().events;
  e.interstitialOpened.Add([self] {
    if (auto* m = self.Get()) m->OnInterstitialOpened();
  });
  e.interstitialClosed.Add([self] {
    if (auto* m = self.Get()) m->OnInterstitialClosed();
  });
  e.rewardedVideoOpened.Add([self] {
    if (auto* m = self.Get()) m->OnRewardedVideoOpened();
  });
  e.rewardedVideoClosed.Add([self] {
    if (auto* m = self.Get()) m->OnRewardedVideoClosed();
  });
  e.rewardedVideoRewarded.Add([self](const platform::AdPlacement&) {
    if (auto* m = self.Get()) m->OnRewardedVideoRewarded();
  });
  // Without these a ready ad that fails to open would leave its caller waiting for a close
  // that never comes (the scene switcher among them).
  e.interstitialShowFailed.Add([self](const std::string& reason) {
    if (auto* m = self.Get()) m->OnInterstitialShowFailed(reason);
  });
  e.rewardedVideoShowFailed.Add([self](const std::string& reason) {
    if (auto* m = self.Get()) m->OnRewardedVideoShowFailed(reason);
  });
}

void IronSourceManager::ShowInterstitialAd(const std::string& eventName, Callback onInterstitialClosed,
                                           ResultCallback showAdsResult, bool rewardInstead) {
  if (isTest) {
    if (onInterstitialClosed) onInterstitialClosed();
    return;
  }
  platform::AdMediation& sdk = Sdk();
  if (!sdk.IsInterstitialReady()) {
    // With rewardInstead the closed callback is the reward itself, so it is withheld when there is
    // no ad to show and the caller gets only AdsNotAvailable. An ordinary caller is let through,
    // or a scene change would hang on a missing ad.
    if (!rewardInstead && onInterstitialClosed) onInterstitialClosed();
    if (showAdsResult) showAdsResult(ShowAdsResult::AdsNotAvailable);
    sdk.LoadInterstitial();
    return;
  }
  // With lastShow at 100 s, a request at 125 s gives 25 < 30 and goes on without an ad; one at 130
  // s is shown. showAdsResult is not called on the paced path.
  if (Now() - lastShow < TIME_SHOW_ADS) {
    if (onInterstitialClosed) onInterstitialClosed();
    return;
  }
  if (!eventName.empty()) platform::Analytics::DesignEvent(eventName);
  sdk.HideBanner();
  sdk.ShowInterstitial();
  _onInterstitialClosed = std::move(onInterstitialClosed);
  if (showAdsResult && !_isShowingAds) showAdsResult(ShowAdsResult::Success);
}

void IronSourceManager::ShowRewardedAds(Callback onRewardedComplete, ResultCallback showAdsResult,
                                        Callback onRewardMissed) {
  if (isTest) {
    if (onRewardedComplete) onRewardedComplete();
    return;
  }
  platform::AdMediation& sdk = Sdk();
  if (!sdk.IsRewardedVideoAvailable()) {
    platform::Log::Info("IRON_SOURCE", "Reward not available, show Interstitial instead");
    ShowInterstitialAd("interstitial_show_replace_reward", std::move(onRewardedComplete), std::move(showAdsResult),
                       true);
    return;
  }
  _onRewardedComplete = std::move(onRewardedComplete);
  _onRewardMissed = std::move(onRewardMissed);
  // Reset for each video, or the payout of an earlier one would count for this one.
  _isFinishVideo = false;
  sdk.HideBanner();
  sdk.ShowRewardedVideo();
  if (showAdsResult && !_isShowingAds) showAdsResult(ShowAdsResult::Success);
}

bool IronSourceManager::IsInterstitialAdsAvailable() { return !isTest && Sdk().IsInterstitialReady(); }

bool IronSourceManager::IsRewardedVideoAvailable() { return !isTest && Sdk().IsRewardedVideoAvailable(); }

void IronSourceManager::SetRemoveInterstitialAds(int flag) { Store().SetInt(KeyRemovedInterstitialAds, flag); }

// The service is initialised in Start, so pauses before that are not forwarded.
void IronSourceManager::OnApplicationPause(bool paused) {
  if (!isTest && started_) Sdk().OnApplicationPause(paused);
}

void IronSourceManager::OnInterstitialOpened() { _isShowingAds = true; }

void IronSourceManager::OnInterstitialClosed() {
  _isShowingAds = false;
  // Pacing runs from the close and not from the opening, so the ad's own length does not use up
  // the wait.
  lastShow = Now();
  platform::AdMediation& sdk = Sdk();
  sdk.DisplayBanner();
  sdk.LoadInterstitial();
  if (_onInterstitialClosed) {
    // A copy is run because the callback may ask for another ad and so assign the field while it
    // is still executing.
    Callback run = _onInterstitialClosed;  // kept: the field is not cleared
    run();
  }
}

void IronSourceManager::OnInterstitialShowFailed(const std::string& reason) {
  platform::Log::Warn("IRON_SOURCE", "Interstitial did not open: {}", reason);
  _isShowingAds = false;
  platform::AdMediation& sdk = Sdk();
  sdk.DisplayBanner();
  sdk.LoadInterstitial();
  // Moved out before the run, so a callback that requests a new ad can store its own without it
  // being wiped here. The explicit null is needed because a moved-from std::function has no
  // specified content. lastShow stays as it was, since no ad was shown.
  Callback run = std::move(_onInterstitialClosed);
  _onInterstitialClosed = nullptr;
  if (run) run();
}

void IronSourceManager::OnRewardedVideoOpened() { _isShowingAds = true; }

void IronSourceManager::OnRewardedVideoRewarded() { _isFinishVideo = true; }

void IronSourceManager::OnRewardedVideoClosed() {
  Sdk().DisplayBanner();
  lastShow = Now();
  _isShowingAds = false;
  // Taken out whatever the outcome, so the missed callback of one video cannot fire for a later
  // one.
  Callback missed = std::move(_onRewardMissed);
  _onRewardMissed = nullptr;
  // The reward is paid here at the close; the rewarded event only sets the flag, so it has to
  // arrive before the close to count.
  if (_isFinishVideo && _onRewardedComplete) {
    Callback run = _onRewardedComplete;  // kept: the field is not cleared
    run();
  } else if (!_isFinishVideo && missed) {
    missed();
  }
}

void IronSourceManager::OnRewardedVideoShowFailed(const std::string& reason) {
  platform::Log::Warn("IRON_SOURCE", "Rewarded video did not open: {}", reason);
  // Both callbacks are dropped without being run, so a video that did not open pays nothing.
  _onRewardedComplete = nullptr;
  _onRewardMissed = nullptr;
  _isShowingAds = false;
  Sdk().DisplayBanner();
}

std::string IronSourceManager::DumpState() const {
  return nlohmann::json{{"isTest", isTest},
                        {"isShowingAds", _isShowingAds},
                        {"isFinishVideo", _isFinishVideo},
                        {"lastShow", lastShow},
                        {"waitingInterstitialCallback", static_cast<bool>(_onInterstitialClosed)},
                        {"waitingRewardedCallback", static_cast<bool>(_onRewardedComplete)}}
      .dump();
}

}  // namespace hymnal
