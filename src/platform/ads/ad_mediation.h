#pragma once
// The ad-mediation service the game's ads facade talks to: interstitial, rewarded video and
// banner ads with load / ready / show, and five events delivered on the game thread between
// frames (plus two show-failure events). The process's instance is simulated locally
// (simulated_ads.h); tests install a scriptable one of their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class BannerSize { Banner, Large, Rectangle };
enum class BannerPosition { Top, Bottom };

// What the rewarded event carries about the ad that paid out.
struct AdPlacement {
  std::string placementName = "DefaultRewardedVideo";
  std::string rewardName = "Reward";
  int rewardAmount = 1;
};

// Listeners of one event, called in the order they were added.
template <typename... Args>
class AdEvent {
 public:
  void Add(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
  void Fire(Args... args) const {
    auto snapshot = listeners_;
    for (auto& fn : snapshot)
      if (fn) fn(args...);
  }
  size_t size() const { return listeners_.size(); }
  void Clear() { listeners_.clear(); }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

struct AdEvents {
  AdEvent<> interstitialOpened;
  AdEvent<> interstitialClosed;
  AdEvent<> rewardedVideoOpened;
  AdEvent<> rewardedVideoClosed;
  AdEvent<const AdPlacement&> rewardedVideoRewarded;
  // A show that was asked for could not open (nothing loaded, another ad on screen).
  AdEvent<const std::string&> interstitialShowFailed;
  AdEvent<const std::string&> rewardedVideoShowFailed;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void Init(const std::string& appKey) = 0;
  // Reports the set-up to the developer log.
  virtual void ValidateIntegration() = 0;
  virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
  virtual void HideBanner() = 0;
  virtual void DisplayBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void OnApplicationPause(bool paused) = 0;
  // Called once per frame on the game thread; events are delivered from here.
  virtual void Tick(float realDeltaSeconds) = 0;

  AdEvents events;

  // The current engine's service: the installed one, else a simulated one made from the
  // engine's ads mode, its seed (the clock without one) and the "AdSimulation" settings asset.
  // Lives as long as the engine.
  static AdMediation& Current();
  // Replaces the current engine's service (tests); returns the installed instance.
  static AdMediation& Install(std::unique_ptr<AdMediation> service);
};

// The second ad network that the mediation serves; initialised before it, no arguments.
namespace PartnerAdNetwork {
void Initialize();
bool IsInitialized();
}  // namespace PartnerAdNetwork

}  // namespace platform
