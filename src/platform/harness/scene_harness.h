#pragma once
// Drives whole scenes from GoogleTest: a fresh headless engine with its own data folder,
// frame and time stepping, keys, clicks and drags by object path, object lookup, dump and
// screenshot.
//
//   SceneHarness h({.scene = "PlayScene"});
//   h.Seconds(1.0);
//   h.Click("Canvas/btnAutoPlay");
//   EXPECT_EQ(h.Get<Text>("Canvas/txtSection")->text, "1/12");
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace platform {

struct HarnessOptions {
  std::string scene;  // opened at once when set
  glm::ivec2 screen{1080, 1920};
  std::string resourceDir;  // default: the build's resources
  std::string dataDir;      // default: a fresh temporary folder, removed afterwards
  int targetFrameRate = 30;
  unsigned seed = 1;
  std::string recordPath;  // WAV of the mixed audio
};

class SceneHarness {
 public:
  explicit SceneHarness(HarnessOptions options = {});
  ~SceneHarness();
  SceneHarness(const SceneHarness&) = delete;
  SceneHarness& operator=(const SceneHarness&) = delete;

  Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }

  void Open(const std::string& scene);
  void Frames(int n = 1);
  // Steps frames until at least `seconds` more of frame time have passed.
  void Seconds(double seconds);

  // Input arrives with the next frame; each call below steps one frame.
  void KeyDown(Key key);
  void KeyUp(Key key);
  void Tap(Key key);  // down for one frame, then up
  // Presses and releases on the object's rect centre in one frame. False if no object there.
  bool Click(const std::string& path);
  void PointerDown(glm::vec2 canvasPosition);
  void PointerUp(glm::vec2 canvasPosition);
  bool Drag(const std::string& path, glm::vec2 delta, double seconds);

  GameObject* Find(const std::string& path) const;
  template <typename T>
  T* Get(const std::string& path) const {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  std::string Dump() const;
  bool Screenshot(const std::string& path);

 private:
  std::unique_ptr<Engine> engine_;
  std::string dataDir_;
  bool ownsDataDir_ = false;
};

// The build's resource folder (set at compile time for tests), or "build/resources".
std::string DefaultResourceDir();

}  // namespace platform
