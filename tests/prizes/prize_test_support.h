#pragma once
// The slot machine on a bare canvas under the headless harness, its panel shown, with the
// launch steps done and the ads facade in test mode (every rewarded ad pays out at once).
#include "config/game_config.h"
#include "platform/ads/ad_mediation.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "prizes/reward_window.h"
#include "prizes/slot_machine.h"
#include "prizes/slot_machine_layout.h"
#include "services/ads_test_support.h"
#include "services/iron_source_manager.h"
#include "shell/launch.h"
#include "shell/ui_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hymnal::test {

inline const std::string PRIZE_SCENE = "PrizeBoothTestScene";

inline void BuildPrizeScene() {
  platform::GameObject* canvas = platform::GameObject::Create("Canvas");
  canvas->AddComponent<platform::Canvas>();
  // A scene behind the machine's dimmed panel, as the Play scene's would be.
  ui::Panel({.name = "backdrop",
             .parent = canvas->transform(),
             .colour = glm::vec4(0.35f, 0.3f, 0.55f, 1.0f),
             .stretch = true});
  PrizeBooth::BuildSlotMachine(canvas->transform());
}

class SlotMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static platform::SceneRegistration reg(PRIZE_SCENE, &BuildPrizeScene);
    GameConfig::ResetToDefaults();
    h = std::make_unique<platform::SceneHarness>(platform::HarnessOptions{.screen = {541, 961}});
    ads = &static_cast<FakeAds&>(platform::AdMediation::Install(std::make_unique<FakeAds>()));
    PrepareLaunch();
    IronSourceManager::Instance()->isTest = adsInTestMode;
    h->Open(PRIZE_SCENE);
    h->Frames(1);
    h->Find("Canvas/craneObject")->SetActive(true);
    h->Frames(1);
    machine = h->Get<PrizeBooth::SlotMachine>("Canvas/craneObject");
    ASSERT_NE(machine, nullptr);
    window = machine->rewardWindow;
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    h.reset();
    GameConfig::ResetToDefaults();
  }

  int Stored(const std::string& key) { return h->engine().prefs().GetInt(key, 0); }
  bool Shown(const std::string& path) {
    platform::GameObject* o = h->Find(path);
    return o && o->activeInHierarchy();
  }
  bool WindowOpen() const { return window->group->alpha > 0.5f; }
  // Steps frames until the window's claim button shows, at most `seconds`.
  bool WaitForWindow(double seconds = 5.0) {
    for (double t = 0; t < seconds; t += 1.0 / 30) {
      if (WindowOpen() && window->btnClaim->activeInHierarchy()) return true;
      h->Frames(1);
    }
    return false;
  }
  void ClaimWindow() { ASSERT_TRUE(h->Click("Canvas/craneObject/rewardWindow/btnClaim")); }

  std::unique_ptr<platform::SceneHarness> h;
  bool adsInTestMode = true;  // false: every ad goes through `ads`
  FakeAds* ads = nullptr;
  PrizeBooth::SlotMachine* machine = nullptr;
  PrizeBooth::RewardWindow* window = nullptr;
};

// The facade talks to the scripted network: rewards come only when the test fires them.
class SlotMachineAdsTest : public SlotMachineTest {
 protected:
  SlotMachineAdsTest() { adsInTestMode = false; }
};

}  // namespace hymnal::test
