#include "shell/scene_loader.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/util/assert.h"
#include "platform/util/log.h"
#include "services/iron_source_manager.h"
#include "shell/schedule.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace hymnal {

void SceneLoader::Awake() {
  ManagerSingleton<SceneLoader>::Awake();
  if (IsDuplicate()) return;
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(overlay), HYMNAL_REF(overlayIcon));
}

void SceneLoader::LoadScene(const std::string& sceneName) {
  platform::Handle<SceneLoader> self(this);
  Load([self, sceneName] {
    // The facade releases this callback once; the flag keeps a repeated close from loading twice.
    auto started = std::make_shared<bool>(false);
    auto afterAd = [self, sceneName, started] {
      SceneLoader* loader = self.Get();
      if (!loader || *started) return;
      *started = true;
      loader->StartRoutine(loader->LoadAsyncScene(sceneName));
    };
    IronSourceManager::Instance()->ShowInterstitialAd("interstitial_show_" + sceneName, afterAd, nullptr, false);
  });
}

void SceneLoader::Load(std::function<void()> onComplete) {
  overlay->SetActive(true);
  isLoading = true;
  Schedule(this, WAIT_SECONDS, std::move(onComplete));
}

platform::Routine SceneLoader::LoadAsyncScene(std::string sceneName) {
  const int generation = ++loadGeneration_;
  if (!platform::Engine::HasScene(sceneName)) {
    // Nothing will open: lower the overlay instead of covering the current scene for good.
    platform::Log::Error("shell", "{}: no scene of that name to switch to", sceneName);
    isLoading = false;
    overlay->SetActive(false);
    co_return;
  }
  // Every switch starts the next scene at 30 frames a second; a scene that wants another rate sets it
  // when it opens and keeps it until the next switch.
  platform::Application::SetTargetFrameRate(30);
  auto operation = platform::SceneManager::LoadSceneAsync(sceneName);
  while (!operation->isDone && generation == loadGeneration_) co_await platform::NextFrame();
}

void SceneLoader::UnLoad() {
  if (!isLoading) return;
  platform::SceneManager::UnloadUnusedAssets();
  isLoading = false;
  overlay->SetActive(false);
}

std::string SceneLoader::DumpState() const {
  return nlohmann::json{{"isLoading", isLoading}, {"overlayShown", overlay->activeSelf()}}.dump();
}

}  // namespace hymnal
