#pragma once
// The object world: every live object and component, the clock, the routines and delayed calls,
// deferred wake-ups and destroys, and the screen the world is shown on. The engine is one; the
// object model reaches the current world through World::Current().
#include "platform/core/time.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace platform {

class Component;
class GameObject;
class Scheduler;

class World {
 public:
  World();
  virtual ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // Objects.
  const std::vector<GameObject*>& roots() const { return roots_; }
  // Every root of the active scene first, then the ones kept across loads.
  std::vector<GameObject*> OrderedRoots() const;
  void DestroyLater(GameObject* object);
  void DestroyLater(Component* component);
  void DestroyImmediate(GameObject* object);
  // The scene new root objects belong to.
  int activeSceneId() const { return activeSceneId_; }

  // Objects created while a layout function or an instantiation runs wake up (Awake, OnEnable)
  // together when it ends, so that their fields are set first. Nestable.
  void BeginDeferredAwake();
  void EndDeferredAwake();

  TimeState& time() { return time_; }
  Scheduler& scheduler() { return *scheduler_; }

  // Screen size in pixels (0 x 0 when there is no screen) and the canvas it shows: 1080 wide,
  // 1920 high or taller.
  virtual glm::ivec2 screenSize() const { return {0, 0}; }
  glm::vec2 canvasSize() const;
  // Canvas pixels -> output pixels: scale and offset of the letterboxed canvas.
  float canvasScale() const;
  glm::vec2 canvasOffset() const;

  // Component registry, used by the frame loop.
  void Register(Component* component);
  void Unregister(Component* component);
  void Awaken(Component* component);  // Awake and OnEnable now or at the end of deferral
  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);

 protected:
  // Frame phases over the registered components, in creation order.
  void FixedUpdateComponents();
  void StartComponents();
  void UpdateComponents();
  void NotifyPause(bool paused);
  void NotifyQuit();
  // Runs the destroys asked for during the frame and compacts the registry.
  void FlushDestroys();
  // Destroys the roots of every scene (not the ones kept across loads) and opens a new scene id.
  void BeginNewScene();
  void DestroyAllObjects();
  // Routines and delayed calls go before the services their frames may hold.
  void ReleaseScheduler();

  TimeState time_;

 private:
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // creation order; null slots compacted at frame end
  std::vector<Component*> pendingAwake_;
  int deferDepth_ = 0;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  int activeSceneId_ = 0;
  int nextSceneId_ = 1;
  World* previous_ = nullptr;
};

}  // namespace platform
