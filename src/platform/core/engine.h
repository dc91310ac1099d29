#pragma once
// The engine context: one instance owns the clock, the scenes, the objects, the schedulers and
// the services. Static facades (Time, Input, Resources, SceneManager...) forward to the
// current instance; a test creates a fresh one.
//
// Each frame, in this order: read input -> fixed steps (0.02 s each, physics after each) ->
// Start of new components -> Update -> routines -> due delayed calls -> tweens -> animators ->
// render -> end of frame (deferred destroys, scene switch).
#include "platform/core/backend.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Component;
class Mixer;
class Resources;
class Prefs;
class TweenManager;
class Scheduler;
class EventSystem;
class PhysicsWorld;
class Animator;
struct DrawList;

struct EngineOptions {
  std::string resourceDir = "build/resources";
  std::string overlayDir;  // optional folder whose files override resources of the same path
  std::string dataDir;     // persistent data folder; empty: the platform's per-user folder
  bool openPrefs = true;
  std::string adsMode = "sim";  // simulated ad network: "sim", "test" or "none"
};

// Progress of a scene load.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
  std::string sceneName;
};

class Engine {
 public:
  Engine(std::unique_ptr<Backend> backend, EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One whole frame.
  void Step();
  // Frames until Quit was asked for (or maxFrames when > 0). Returns the frames run.
  long long Run(long long maxFrames = 0);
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
  int activeSceneId() const { return activeSceneId_; }

  // Objects.
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Every root of the active scene first, then the ones kept across loads.
  std::vector<GameObject*> OrderedRoots() const;
  void DestroyLater(GameObject* object);
  void DestroyLater(Component* component);
  void DestroyImmediate(GameObject* object);

  // Objects created while a layout function or an instantiation runs wake up (Awake, OnEnable)
  // together when it ends, so that their fields are set first. Nestable.
  void BeginDeferredAwake();
  void EndDeferredAwake();

  TimeState& time() { return time_; }
  InputState& input() { return input_; }
  Backend& backend() { return *backend_; }
  Mixer& mixer() { return *mixer_; }
  Resources& resources() { return *resources_; }
  Prefs& prefs() { return *prefs_; }
  TweenManager& tweens() { return *tweens_; }
  Scheduler& scheduler() { return *scheduler_; }
  EventSystem& events() { return *events_; }
  PhysicsWorld& physics() { return *physics_; }
  const EngineOptions& options() const { return options_; }
  const std::string& dataDir() const { return dataDir_; }

  // Screen size in pixels and the canvas it shows: 1080 wide, 1920 high or taller.
  glm::ivec2 screenSize() const;
  glm::vec2 canvasSize() const;
  // Canvas pixels -> output pixels: scale and offset of the letterboxed canvas.
  float canvasScale() const;
  glm::vec2 canvasOffset() const;

  // Drawing.
  void BuildDrawList(DrawList& out) const;
  bool Screenshot(const std::string& path);

  // Input that arrives with the next frame's events (scripts, tests).
  void InjectEvent(const InputEvent& event) { injected_.push_back(event); }

  // Hooks the app layer adds to every frame (the script runner, the dump).
  void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

  // Component registry, used by the frame loop.
  void Register(Component* component);
  void Unregister(Component* component);
  void RegisterAnimator(Animator* animator);
  void UnregisterAnimator(Animator* animator);
  void Awaken(Component* component);  // Awake and OnEnable now or at the end of deferral
  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);

  void SetScreenSaverAllowed(bool allowed);

 private:
  void ReadInput();
  void FixedSteps();
  void StartComponents();
  void UpdateComponents();
  void AnimateAll();
  void EndOfFrame();
  void SwitchScene(const std::string& name);
  void ApplicationPause(bool paused);
  void ApplicationQuit();

  std::unique_ptr<Backend> backend_;
  EngineOptions options_;
  std::string dataDir_;
  TimeState time_;
  InputState input_;
  std::vector<InputEvent> events_buffer_;
  std::vector<InputEvent> injected_;
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<PhysicsWorld> physics_;

  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;   // creation order; null slots compacted at frame end
  std::vector<Animator*> animators_;
  std::vector<Component*> pendingAwake_;
  int deferDepth_ = 0;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;

  std::string activeScene_;
  int activeSceneId_ = 0;
  int nextSceneId_ = 1;
  std::string pendingScene_;
  long long pendingSceneFrame_ = -1;
  std::shared_ptr<AsyncOperation> pendingOp_;
  bool quitRequested_ = false;
  bool quitNotified_ = false;  // OnApplicationQuit ran
  bool inFrame_ = false;
  bool paused_ = false;
  std::vector<std::function<void()>> frameHooks_;
  Engine* previous_ = nullptr;
};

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
