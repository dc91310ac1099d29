/*
 * Simulates ads with a few timers that advance in Tick. A load request moves a slot from Empty to
 * Loading, Tick counts its wait down to Ready, and a show call empties the slot again and opens a
 * panel. Show calls queue their opened and failed events for the next Tick, while the closed and
 * rewarded events fire straight from the Tick that ends the ad. One ad at a time can be on screen;
 * the banner runs beside it with its own slot. Init has to come before any load request. Without a
 * current engine the timers and events still run, just with nothing drawn.
 */
#include "platform/ads/simulated_ads.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/util/log.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int PANEL_ORDER = 30000;   // above every canvas of the game
constexpr int BANNER_ORDER = 20000;  // above the game, below a full-screen ad

// A NaN would pass through std::clamp unchanged and then fail every later comparison, so
// non-finite numbers take the fallback. Finite ones are pulled into range: an earlyCloseChance of
// 1.5 becomes 1, a fillDelaySeconds of -2 becomes 0.
float Clamped(const JsonNode& data, const char* key, float fallback, float lo, float hi) {
  if (!data.Has(key)) return fallback;
  float v = data[key].AsFloat();
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

bool Flag(const JsonNode& data, const char* key, bool fallback) {
  return data.Has(key) ? data[key].AsBool() : fallback;
}

GameObject* UiChild(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  GameObject* o = GameObject::CreateUI(name, parent->transform());
  o->transform()->SetAnchor(anchor);
  o->transform()->SetAnchoredPosition(position);
  o->transform()->SetSizeDelta(size);
  return o;
}

Text* AddText(GameObject* o, const std::string& s, float size) {
  auto* t = o->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->color = glm::vec4(1.0f);
  return t;
}

// Rounds up, so 4.2 seconds left reads as 5 and the text reaches 0 only when no time is left.
std::string Countdown(bool rewarded, float left) {
  int seconds = static_cast<int>(std::ceil(std::max(0.0f, left)));
  return (rewarded ? "Reward in " : "Closes in ") + std::to_string(seconds);
}

}  // namespace

// Each fallback is the struct's own default, so defaults are changed in the header alone. The seed
// is not read from the data and stays at its default here.
AdSimulationSettings AdSimulationSettings::FromJson(const JsonNode& data) {
  AdSimulationSettings s;
  s.interstitialAvailable = Flag(data, "interstitialAvailable", s.interstitialAvailable);
  s.rewardedAvailable = Flag(data, "rewardedAvailable", s.rewardedAvailable);
  s.bannerAvailable = Flag(data, "bannerAvailable", s.bannerAvailable);
  s.fillDelaySeconds = Clamped(data, "fillDelaySeconds", s.fillDelaySeconds, 0.0f, 3600.0f);
  s.interstitialSeconds = Clamped(data, "interstitialSeconds", s.interstitialSeconds, 0.0f, 3600.0f);
  s.rewardedSeconds = Clamped(data, "rewardedSeconds", s.rewardedSeconds, 0.0f, 3600.0f);
  s.randomEarlyClose = Flag(data, "randomEarlyClose", s.randomEarlyClose);
  s.earlyCloseChance = Clamped(data, "earlyCloseChance", s.earlyCloseChance, 0.0f, 1.0f);
  return s;
}

AdSimulationSettings AdSimulationSettings::ForMode(const std::string& mode, const JsonNode& data) {
  AdSimulationSettings s = FromJson(data);
  // Overrides whatever the asset says. With all three off, RequestFill never leaves Empty, so show
  // calls end in their failure events.
  if (mode == "none") s.interstitialAvailable = s.rewardedAvailable = s.bannerAvailable = false;
  return s;
}

// The generator takes its seed once, here; changing settings().seed afterwards does not alter the
// draws.
SimulatedAds::SimulatedAds(AdSimulationSettings settings) : settings_(settings), rng_(settings.seed) {}

SimulatedAds::~SimulatedAds() {
  // The panel and banner survive scene loads, and the close button's listener holds this object's
  // pointer, so they must not outlive it. Without an engine the handles are left alone.
  if (Engine::HasCurrent()) {
    if (GameObject* p = panel_.Get()) GameObject::Destroy(p);
    if (GameObject* b = bannerObject_.Get()) GameObject::Destroy(b);
  }
}

void SimulatedAds::Init(const std::string& appKey) {
  // Must be set before the RequestFill below, which ignores requests until then.
  initialized_ = true;
  appKey_ = appKey;
  Log::Debug("ads", "initialised (app key of {} characters)", appKey.size());
  // Rewarded videos load on their own once the network is up, and again after each show.
  RequestFill(rewarded_, settings_.rewardedAvailable);
}

void SimulatedAds::ValidateIntegration() {
  Log::Debug("ads",
             "integration: simulated network, interstitial {}, rewarded {}, banner {}, fill {} s, random early "
             "close {}, seed {}",
             settings_.interstitialAvailable ? "on" : "off", settings_.rewardedAvailable ? "on" : "off",
             settings_.bannerAvailable ? "on" : "off", settings_.fillDelaySeconds,
             settings_.randomEarlyClose ? "on" : "off", settings_.seed);
}

// Acts only on an Empty slot, so a repeated request neither restarts a running wait nor discards a
// ready ad. A request made before Init is dropped, not queued.
void SimulatedAds::RequestFill(Slot& slot, bool available) {
  if (!initialized_ || slot.state != Fill::Empty || !available) return;
  slot.state = Fill::Loading;
  slot.wait = settings_.fillDelaySeconds;
}

// With a delay of 1 second and ticks of 0.25 the slot turns Ready on the fourth. Even a delay of 0
// needs one unpaused tick.
void SimulatedAds::TickFill(Slot& slot, float dt, bool available) {
  if (slot.state != Fill::Loading) return;
  // settings() hands out a mutable reference, so availability may be switched off during a load.
  // That cancels the load; a slot already Ready keeps its ad.
  if (!available) {
    slot.state = Fill::Empty;
    return;
  }
  slot.wait -= dt;
  // The tolerance absorbs float error from the repeated subtraction, which could otherwise cost
  // one more frame.
  if (slot.wait <= 1e-6f) slot.state = Fill::Ready;
}

// Size and position are ignored. The strip appears from Tick once the slot fills, and a banner
// hidden earlier stays hidden until DisplayBanner.
void SimulatedAds::LoadBanner(BannerSize, BannerPosition) {
  bannerRequested_ = true;
  RequestFill(banner_, settings_.bannerAvailable);
}

void SimulatedAds::HideBanner() {
  bannerHidden_ = true;
  UpdateBanner();
}

void SimulatedAds::DisplayBanner() {
  bannerHidden_ = false;
  UpdateBanner();
}

bool SimulatedAds::IsBannerVisible() const {
  GameObject* b = bannerObject_.Get();
  return b && b->activeSelf();
}

// Brings the banner object in line with the three conditions. It is built the first time it is
// wanted and afterwards only switched on and off. Nothing empties the banner slot once it is
// Ready, so hiding and displaying needs no new load.
void SimulatedAds::UpdateBanner() {
  if (!Engine::HasCurrent()) return;
  bool wanted = bannerRequested_ && banner_.state == Fill::Ready && !bannerHidden_;
  GameObject* b = bannerObject_.Get();
  if (!b && wanted) {
    b = GameObject::Create("AdBanner");
    b->AddComponent<Canvas>()->sortingOrder = BANNER_ORDER;
    GameObject::DontDestroyOnLoad(b);
    // A standard banner across the top; display only, so it never takes a tap from the game.
    GameObject* strip = UiChild("strip", b, {0.5f, 1.0f}, {0.0f, -75.0f}, {960.0f, 150.0f});
    auto* image = strip->AddComponent<Image>();
    image->color = glm::vec4(0.93f, 0.93f, 0.88f, 1.0f);
    image->raycastTarget = false;
    GameObject* label = UiChild("txtBanner", strip, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 120.0f});
    Text* t = AddText(label, "Advertisement", 44.0f);
    t->color = glm::vec4(0.25f, 0.25f, 0.3f, 1.0f);
    bannerObject_ = b;
  }
  if (b && b->activeSelf() != wanted) b->SetActive(wanted);
}

void SimulatedAds::LoadInterstitial() { RequestFill(interstitial_, settings_.interstitialAvailable); }

bool SimulatedAds::IsInterstitialReady() { return interstitial_.state == Fill::Ready; }

bool SimulatedAds::IsRewardedVideoAvailable() { return rewarded_.state == Fill::Ready; }

// Both outcomes are posted rather than fired, so no listener runs inside the caller's own call.
// The ad is used up here and, unlike a rewarded video, does not reload until LoadInterstitial is
// called.
void SimulatedAds::ShowInterstitial() {
  if (showing_ != Showing::None) {
    Post([this] { events.interstitialShowFailed.Fire("another ad is on screen"); });
    return;
  }
  if (interstitial_.state != Fill::Ready) {
    Post([this] { events.interstitialShowFailed.Fire("no interstitial loaded"); });
    return;
  }
  interstitial_.state = Fill::Empty;
  Open(Showing::Interstitial, settings_.interstitialSeconds);
  Post([this] { events.interstitialOpened.Fire(); });
}

void SimulatedAds::ShowRewardedVideo() {
  if (showing_ != Showing::None) {
    Post([this] { events.rewardedVideoShowFailed.Fire("another ad is on screen"); });
    return;
  }
  if (rewarded_.state != Fill::Ready) {
    Post([this] { events.rewardedVideoShowFailed.Fire("no rewarded video loaded"); });
    return;
  }
  rewarded_.state = Fill::Empty;
  Open(Showing::Rewarded, settings_.rewardedSeconds);
  if (settings_.randomEarlyClose) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Has to follow Open, which resets earlyCloseAt_. The second draw places the close between 20%
    // and 80% of the length: for a 5 second video a draw of 0.5 gives 5 * (0.2 + 0.3) = 2.5
    // seconds.
    if (unit(rng_) < settings_.earlyCloseChance) earlyCloseAt_ = length_ * (0.2f + 0.6f * unit(rng_));
  }
  Post([this] { events.rewardedVideoOpened.Fire(); });
}

// Resets everything left from the previous ad, including a close request made while nothing was
// showing. length_ must be set before BuildPanel, which prints it in the countdown.
void SimulatedAds::Open(Showing kind, float length) {
  showing_ = kind;
  length_ = length;
  elapsed_ = 0.0f;
  earlyCloseAt_ = -1.0f;
  closeRequested_ = false;
  Log::Debug("ads", "showing {} ({} s)", kind == Showing::Rewarded ? "a rewarded video" : "an interstitial",
             length);
  BuildPanel(kind);
}

void SimulatedAds::BuildPanel(Showing kind) {
  if (!Engine::HasCurrent()) return;
  bool rewarded = kind == Showing::Rewarded;
  GameObject* panel = GameObject::Create("AdPanel");
  panel->AddComponent<Canvas>()->sortingOrder = PANEL_ORDER;
  GameObject::DontDestroyOnLoad(panel);

  GameObject* back = GameObject::CreateUI("background", panel->transform());
  back->transform()->Stretch();
  back->AddComponent<Image>()->color = glm::vec4(0.07f, 0.07f, 0.1f, 1.0f);  // takes every tap

  AddText(UiChild("txtTitle", panel, {0.5f, 0.5f}, {0.0f, 260.0f}, {1000.0f, 140.0f}),
          rewarded ? "Rewarded video" : "Advertisement", 84.0f);
  AddText(UiChild("txtBody", panel, {0.5f, 0.5f}, {0.0f, 80.0f}, {1000.0f, 200.0f}),
          rewarded ? "Watch to the end to get the reward." : "The game goes on when this closes.", 44.0f);
  countdown_ = AddText(UiChild("txtCountdown", panel, {0.5f, 0.5f}, {0.0f, -140.0f}, {1000.0f, 120.0f}),
                       Countdown(rewarded, length_), 64.0f);

  GameObject* close = UiChild("btnClose", panel, {1.0f, 1.0f}, {-110.0f, -230.0f}, {150.0f, 150.0f});
  close->AddComponent<Image>()->color = glm::vec4(0.3f, 0.3f, 0.36f, 1.0f);
  // Only sets a flag; the next unpaused Tick closes the ad, so the panel is not destroyed from
  // within its own button's callback.
  close->AddComponent<Button>()->AddListener([this] { RequestClose(); });
  AddText(UiChild("txtClose", close, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f}), "X", 72.0f);
  panel_ = panel;
}

void SimulatedAds::Close(bool watchedToEnd) {
  Showing kind = showing_;
  // Cleared before any event fires, so a listener of the closed event can show the next ad at
  // once.
  showing_ = Showing::None;
  if (GameObject* p = panel_.Get()) GameObject::Destroy(p);
  panel_ = Handle<GameObject>();
  countdown_ = Handle<Text>();
  Log::Debug("ads", "{} closed{}", kind == Showing::Rewarded ? "rewarded video" : "interstitial",
             watchedToEnd ? "" : " early");
  if (kind == Showing::Rewarded) {
    // Restarts the load before the listeners run, yet the slot is still Loading while they do,
    // even with no delay.
    RequestFill(rewarded_, settings_.rewardedAvailable);
    // The reward comes before the closed event, so a closed listener already knows whether it was
    // earned.
    if (watchedToEnd) events.rewardedVideoRewarded.Fire(AdPlacement{});
    events.rewardedVideoClosed.Fire();
  } else {
    events.interstitialClosed.Fire();
  }
}

void SimulatedAds::OnApplicationPause(bool paused) { paused_ = paused; }

void SimulatedAds::Tick(float dt) {
  // Events of calls made since the last frame come first, in the order they were raised.
  while (!pending_.empty()) {
    // The batch is moved out because a listener may post more events, and growing the vector being
    // iterated would invalidate the loop. The outer loop delivers those new events in this same
    // Tick.
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& e : batch) e();
  }
  // A pause stops fills, countdown and closing, but the queued events above have still been
  // delivered.
  if (paused_) return;
  TickFill(interstitial_, dt, settings_.interstitialAvailable);
  TickFill(rewarded_, dt, settings_.rewardedAvailable);
  TickFill(banner_, dt, settings_.bannerAvailable);
  UpdateBanner();

  if (showing_ == Showing::None) return;
  if (closeRequested_) {
    // A pressed close counts as watched only if the time already ticked covers the length, as with
    // a length of 0.
    Close(elapsed_ + 1e-6f >= length_);
    return;
  }
  elapsed_ += dt;
  // Tested before the normal end, so a long frame that passes both points still closes early and
  // pays no reward.
  if (earlyCloseAt_ >= 0.0f && elapsed_ >= earlyCloseAt_) {
    Close(false);
    return;
  }
  if (elapsed_ + 1e-6f >= length_) {
    Close(true);
    return;
  }
  if (Text* t = countdown_.Get()) t->text = Countdown(showing_ == Showing::Rewarded, length_ - elapsed_);
}

}  // namespace platform
