#pragma once
// The one scene switcher of the process. Every scene change goes through it: it raises the
// loading overlay, waits half a second of real time, offers an interstitial (placement
// "interstitial_show_" + scene name) through the ads facade, loads the scene in the
// background and keeps the overlay up until the opened scene calls UnLoad.
//
// The first switcher created (the start-up scene's) registers itself as
// SceneLoader::instance() and survives every scene load; one placed in a later scene removes
// itself when that scene opens.
#include "nib/manager_singleton.h"
#include "platform/core/routine.h"

#include <functional>
#include <string>

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace hymnal {

class SceneLoader : public Nib::ManagerSingleton<SceneLoader> {
 public:
  static constexpr float WAIT_SECONDS = 0.5f;  // real time between raising the overlay and the ad

  platform::GameObject* overlay = nullptr;  // shown while a switch is under way
  platform::Image* overlayIcon = nullptr;   // callers set its sprite before a switch
  bool isLoading = false;                   // a switch is under way and the overlay is up

  // Starts a switch to the named scene and returns at once.
  void LoadScene(const std::string& sceneName);
  // Raises the overlay and calls onComplete after WAIT_SECONDS of real time.
  void Load(std::function<void()> onComplete);
  // Called by an opened scene when it is ready: lowers the overlay. Nothing when no switch is
  // under way.
  void UnLoad();
  // Loads the scene in the background and ends when it is open.
  platform::Routine LoadAsyncScene(std::string sceneName);

  void Awake() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "SceneLoader"; }

 private:
  int loadGeneration_ = 0;  // a later load supersedes the routine of an earlier one
};

}  // namespace hymnal
