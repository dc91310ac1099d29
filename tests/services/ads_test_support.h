#pragma once
// A scriptable ad network for the facade tests, and a reader of the analytics file.
#include "platform/ads/ad_mediation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace hymnal::test {

// Records every call; readiness is set by the test; events are fired by the test through
// `events` as the network would deliver them.
class FakeAds : public platform::AdMediation {
 public:
  bool interstitialReady = true;
  bool rewardedAvailable = true;
  std::vector<std::string> calls;

  void Init(const std::string&) override { calls.push_back("Init"); }
  void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
  void LoadBanner(platform::BannerSize, platform::BannerPosition position) override {
    calls.push_back(position == platform::BannerPosition::Top ? "LoadBanner(top)" : "LoadBanner(bottom)");
  }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void DisplayBanner() override { calls.push_back("DisplayBanner"); }
  void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
  bool IsInterstitialReady() override { return interstitialReady; }
  void ShowInterstitial() override {
    calls.push_back("ShowInterstitial");
    interstitialReady = false;
  }
  bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
  void ShowRewardedVideo() override {
    calls.push_back("ShowRewardedVideo");
    rewardedAvailable = false;
  }
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "Pause" : "Resume"); }
  void Tick(float) override {}

  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
};

// The events of the analytics file, one JSON object each.
inline std::vector<nlohmann::json> AnalyticsEvents(const std::string& dataDir) {
  std::vector<nlohmann::json> events;
  std::ifstream in(dataDir + "/analytics.jsonl");
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) events.push_back(nlohmann::json::parse(line));
  return events;
}

inline int CountEvents(const std::string& dataDir, const std::string& id) {
  int n = 0;
  for (const auto& e : AnalyticsEvents(dataDir))
    if (e.value("id", "") == id) ++n;
  return n;
}

}  // namespace hymnal::test
