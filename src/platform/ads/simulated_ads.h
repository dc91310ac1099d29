#pragma once
// The local ad network. Ads "fill" after a delay, a shown ad is a full-screen panel above
// everything (kept across scene loads) with a countdown and a close button, and the banner is
// a strip at the top of the screen. An ad runs to its end unless the player presses its close
// button; tests may turn on a viewer who closes rewarded ads early at random. Timings run on
// real time and stop while the app is paused.
//
// Settings come from the "AdSimulation" settings asset; the ads mode of the engine decides the
// rest: "sim" uses them as they are, "none" fills nothing, "test" keeps them (the game's
// facade never asks for an ad in test mode).
#include "platform/ads/ad_mediation.h"
#include "platform/core/object.h"
#include "platform/util/json.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Text;

struct AdSimulationSettings {
  bool interstitialAvailable = true;
  bool rewardedAvailable = true;
  bool bannerAvailable = true;
  float fillDelaySeconds = 1.0f;     // from a load request to a ready ad
  float interstitialSeconds = 3.0f;  // length of an interstitial
  float rewardedSeconds = 5.0f;      // length of a rewarded video
  bool randomEarlyClose = false;     // tests only: a viewer who closes rewarded videos at random
  float earlyCloseChance = 0.1f;     // 0..1 with randomEarlyClose: a video is closed before its end
  unsigned seed = 0;                 // for the early-close draws: the run's seed, else the clock

  // Members the data leaves out keep their defaults; out-of-range numbers are clamped.
  static AdSimulationSettings FromJson(const JsonNode& data);
  // The settings asset adjusted by the ads mode ("sim", "test", "none").
  static AdSimulationSettings ForMode(const std::string& mode, const JsonNode& data);
};

class SimulatedAds : public AdMediation {
 public:
  explicit SimulatedAds(AdSimulationSettings settings);
  ~SimulatedAds() override;

  void Init(const std::string& appKey) override;
  void ValidateIntegration() override;
  void LoadBanner(BannerSize size, BannerPosition position) override;
  void HideBanner() override;
  void DisplayBanner() override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial() override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo() override;
  void OnApplicationPause(bool paused) override;
  void Tick(float realDeltaSeconds) override;

  // The player's close button on the ad panel (also pressed by clicking "AdPanel/btnClose").
  void RequestClose() { closeRequested_ = true; }

  const AdSimulationSettings& settings() const { return settings_; }
  AdSimulationSettings& settings() { return settings_; }
  bool IsShowing() const { return showing_ != Showing::None; }
  bool IsBannerVisible() const;

 private:
  enum class Fill { Empty, Loading, Ready };
  enum class Showing { None, Interstitial, Rewarded };

  struct Slot {
    Fill state = Fill::Empty;
    float wait = 0.0f;  // seconds left until it fills
  };

  void RequestFill(Slot& slot, bool available);
  void TickFill(Slot& slot, float dt, bool available);
  void Open(Showing kind, float length);
  void Close(bool watchedToEnd);
  void BuildPanel(Showing kind);
  void UpdateBanner();
  void Post(std::function<void()> event) { pending_.push_back(std::move(event)); }

  AdSimulationSettings settings_;
  std::mt19937 rng_;
  bool initialized_ = false;
  bool paused_ = false;
  std::string appKey_;

  Slot interstitial_;
  Slot rewarded_;

  bool bannerRequested_ = false;
  bool bannerHidden_ = false;
  Slot banner_;
  Handle<GameObject> bannerObject_;

  Showing showing_ = Showing::None;
  float length_ = 0.0f;
  float elapsed_ = 0.0f;
  float earlyCloseAt_ = -1.0f;  // seconds into the video; < 0 when watched to the end
  bool closeRequested_ = false;
  Handle<GameObject> panel_;
  Handle<Text> countdown_;

  std::vector<std::function<void()>> pending_;
};

}  // namespace platform
