#pragma once
// The engine context: the object world (objects, clock, routines) plus the scenes, the backend
// and the services. Static facades (Time, Input, Resources, SceneManager...) forward to the
// current instance; a test creates a fresh one.
//
// Each frame, in this order: read input -> fixed steps (0.02 s each, physics after each) ->
// Start of new components -> Update -> routines -> due delayed calls -> tweens -> animators ->
// render -> end of frame (deferred destroys, scene switch).
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/engine/backend.h"
#include "platform/input/input.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Mixer;
class Resources;
class Prefs;
class TweenManager;
class AnimatorRegistry;
class EventSystem;
class PhysicsWorld;
struct DrawList;

struct EngineOptions {
  std::string resourceDir = "build/resources";
  std::string overlayDir;  // optional folder whose files override resources of the same path
  std::string dataDir;     // persistent data folder; empty: the platform's per-user folder
  bool openPrefs = true;
  // File name in the data folder for the log, attached before the store opens; empty: none.
  std::string logFile;
  std::string adsMode = "sim";   // simulated ad network: "sim", "test" or "none"
  std::optional<unsigned> seed;  // the run's seed for services with generators of their own; unset: the clock
};

// Progress of a scene load.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
  std::string sceneName;
};

class Engine : public World {
 public:
  Engine(std::unique_ptr<Backend> backend, EngineOptions options);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One whole frame.
  void Step();
  // Frames until Quit was asked for (or maxFrames when > 0). Returns the frames run.
  long long Run(long long maxFrames = 0);
  // One turn of Run's loop, for a loop the caller drives (the browser's animation frame): the
  // frame hooks and one frame, counted in frames; false once the run is over, after the game
  // has heard that it quits.
  bool Turn(long long maxFrames, long long& frames);
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // Scene registry: a scene is a layout function that creates its objects.
  using SceneLayout = std::function<void()>;
  static void RegisterScene(const std::string& name, SceneLayout layout);
  static bool HasScene(const std::string& name);
  static std::vector<std::string> SceneNames();
  // Replaces the active scene at the end of the next frame.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Replaces the active scene at the end of this frame (or at once when called between frames).
  void LoadScene(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }

  InputState& input() { return input_; }
  Backend& backend() { return *backend_; }
  Mixer& mixer() { return *mixer_; }
  Resources& resources() { return *resources_; }
  Prefs& prefs() { return *prefs_; }
  TweenManager& tweens() { return *tweens_; }
  AnimatorRegistry& animators() { return *animators_; }
  EventSystem& events() { return *events_; }
  PhysicsWorld& physics() { return *physics_; }
  const EngineOptions& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }
  // The platform's per-user data folder, used when no data folder is given.
  static std::string DefaultDataDir();

  // The backend's screen: window drawable size, or the headless screen.
  glm::ivec2 screenSize() const override;

  // Drawing.
  void BuildDrawList(DrawList& out) const;
  bool Screenshot(const std::string& path);

  // Input that arrives with the next frame's events (scripts, tests). An event without a
  // timestamp (0) takes the frame's real time; one that has a time of its own (a scripted
  // moment between frames) keeps it, up to the frame's real time. InjectEventAt always keeps it.
  void InjectEvent(const InputEvent& event) {
    injected_.push_back({event, event.timestamp > 0.0 ? Dating::UpToFrame : Dating::Frame});
  }
  void InjectEventAt(const InputEvent& event) { injected_.push_back({event, Dating::Own}); }

  // Hooks the app layer adds to every frame (the script runner, the dump), run before it.
  void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }
  // Hooks run as the frame reads its input, its time already advanced: what they inject
  // lands in this frame, whose span of real time ends at time().realtimeSinceStartup.
  void AddInputHook(std::function<void()> hook) { inputHooks_.push_back(std::move(hook)); }

  void SetScreenSaverAllowed(bool allowed);

 private:
  void ReadInput();
  void FixedSteps();
  void EndOfFrame();
  void SwitchScene(const std::string& name);
  void ApplicationPause(bool paused);
  void ApplicationQuit();

  std::unique_ptr<Backend> backend_;
  EngineOptions options_;
  std::string dataDir_;
  InputState input_;
  std::vector<InputEvent> events_buffer_;
  // How an injected event is dated when its frame reads it.
  enum class Dating { Frame, UpToFrame, Own };
  struct Injected {
    InputEvent event;
    Dating dating = Dating::Frame;
  };
  std::vector<Injected> injected_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<AnimatorRegistry> animators_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<PhysicsWorld> physics_;
  // What the services' own Get()s returned before this engine installed its own.
  Resources* previousResources_ = nullptr;
  TweenManager* previousTweens_ = nullptr;
  AnimatorRegistry* previousAnimators_ = nullptr;
  PhysicsWorld* previousPhysics_ = nullptr;

  std::string activeScene_;
  std::string pendingScene_;
  long long pendingSceneFrame_ = -1;
  std::shared_ptr<AsyncOperation> pendingOp_;
  bool quitRequested_ = false;
  bool quitNotified_ = false;  // OnApplicationQuit ran
  bool inFrame_ = false;
  bool paused_ = false;
  std::vector<std::function<void()>> frameHooks_;
  std::vector<std::function<void()>> inputHooks_;
  Engine* previous_ = nullptr;
};

// Facade over the running application: frame rate, screen sleep, quitting.
namespace Application {
int targetFrameRate();
void SetTargetFrameRate(int fps);
// The screen may sleep (false keeps it awake while the game runs).
void SetSleepTimeout(bool mayNeverSleep);
void Quit();
}  // namespace Application

// Facade over the current engine's scenes.
namespace SceneManager {
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
void LoadScene(const std::string& name);
std::string ActiveSceneName();
void UnloadUnusedAssets();
}  // namespace SceneManager

// Registers a scene from a source file at static-initialisation time:
//   static platform::SceneRegistration reg("PlayScene", &BuildPlayScene);
struct SceneRegistration {
  SceneRegistration(const std::string& name, Engine::SceneLayout layout) {
    Engine::RegisterScene(name, std::move(layout));
  }
};

}  // namespace platform
