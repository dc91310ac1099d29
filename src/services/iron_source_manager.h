#pragma once
// The ads facade: one process-wide object over the ad-mediation service. Interstitials between
// scenes and at a few buttons, rewarded ads that unlock content, a banner at the top of the
// screen, and one pacing rule: no interstitial within TIME_SHOW_ADS seconds (game clock) of
// the end of the last full-screen ad, or of the facade's start.
//
// Callers hand over a completion callback and never learn whether an ad was really shown; a
// rewarded caller may add a second one for a video that closed without paying out, so the
// player can be told why nothing happened. A completion callback runs either synchronously
// inside the call (test mode, nothing ready, paced) or later from an ad event; callers must
// accept both.
#include "nib/manager_singleton.h"

#include <functional>
#include <string>

namespace platform {
class AdMediation;
}

namespace hymnal {

enum class ShowAdsResult : int { AdsNotAvailable = 0, RemovedInterstitial = 1, Success = 2 };

// The two prefixes of the song analytics events.
enum class EventName : int { test_song_ = 0, play_song_ = 1 };

class IronSourceManager : public Nib::ManagerSingleton<IronSourceManager> {
 public:
  using Callback = std::function<void()>;
  using ResultCallback = std::function<void(ShowAdsResult)>;

  static constexpr const char* TAG = "[IRON_SOURCE]";
  static constexpr const char* KeyRemovedInterstitialAds = "iron_source_manager_removed_interstitial_ads";
  static inline float TIME_SHOW_ADS = 30.0f;  // seconds between an ad's close and the next interstitial

  // Designer values.
  std::string ironSourceKeyAndroid = "hymnal-sim-app";  // app key handed to the network
  std::string ironSourceKeyIos = "hymnal-sim-app-2";    // the other phone platform; unused
  bool isTest = false;                                  // no ad is ever shown and every callback runs at once

  bool _isFinishVideo = false;  // the rewarded video now showing has paid out
  bool _isShowingAds = false;   // a full-screen ad is open
  float lastShow = 0.0f;        // game clock (s) at the last full-screen ad close or at start-up
  Callback _onRewardedComplete;
  Callback _onInterstitialClosed;
  Callback _onRewardMissed;  // of the rewarded video now showing: it closed before its reward

  // The registered facade (instance(), null when none is); else the first one among the loaded
  // objects; else a new object carrying one.
  static IronSourceManager* Instance();

  void ShowInterstitialAd(const std::string& eventName, Callback onInterstitialClosed,
                          ResultCallback showAdsResult = nullptr, bool rewardInstead = false);
  void ShowRewardedAds(Callback onRewardedComplete, ResultCallback showAdsResult = nullptr,
                       Callback onRewardMissed = nullptr);
  bool IsInterstitialAdsAvailable();
  bool IsRewardedVideoAvailable();
  bool IsRemovedInterstitialAds() const { return false; }
  void SetRemoveInterstitialAds(int flag);

  void Start() override;
  void OnApplicationPause(bool paused) override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "IronSourceManager"; }

 private:
  platform::AdMediation& Sdk();
  void Subscribe();
  void OnInterstitialOpened();
  void OnInterstitialClosed();
  void OnInterstitialShowFailed(const std::string& reason);
  void OnRewardedVideoOpened();
  void OnRewardedVideoRewarded();
  void OnRewardedVideoClosed();
  void OnRewardedVideoShowFailed(const std::string& reason);

  bool started_ = false;
};

}  // namespace hymnal
