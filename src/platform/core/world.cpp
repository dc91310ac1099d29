/*
 * Holds the live objects and components, runs their lifecycle hooks in frame phases and carries
 * out destroys. Components register in creation order and are woken at once or when the outermost
 * deferral ends; later phases start and update those that are active. Hooks may create or destroy
 * objects in the middle of a loop, so registry slots are nulled rather than erased, and handles
 * are checked again before use. Requested destroys wait for FlushDestroys, which also closes the
 * gaps in the registry.
 */
#include "platform/core/world.h"

#include "platform/core/canvas_size.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scheduler.h"

#include <algorithm>

namespace platform {
namespace {
World* current = nullptr;

void MarkDestroying(GameObject* o) {
  o->MarkDestroying();
  for (auto& c : o->components()) c->MarkDestroying();
  for (Transform* t : o->transform()->children()) MarkDestroying(t->gameObject());
}

// Only collects the components, parents before children; DestroyImmediate calls the hooks itself.
void DisableTree(GameObject* o, std::vector<Component*>& disabled) {
  for (auto& c : o->components()) disabled.push_back(c.get());
  for (Transform* t : o->transform()->children()) DisableTree(t->gameObject(), disabled);
}
}  // namespace

World::World() : scheduler_(std::make_unique<Scheduler>()) {
  // Worlds nest like a stack: each remembers the one it covers and restores it when it goes, so
  // they must be destroyed in reverse order of creation.
  previous_ = current;
  current = this;
}

World::~World() {
  // Objects go first, while this world is still current and its scheduler exists, unless
  // ReleaseScheduler was called earlier, because their OnDisable and OnDestroy hooks run here.
  DestroyAllObjects();
  scheduler_.reset();
  current = previous_;
}

World& World::Current() { return *current; }
bool World::HasCurrent() { return current != nullptr; }

// ---- Frame phases -----------------------------------------------------------------------

void World::FixedUpdateComponents() {
  // The count is fixed up front, so components registered by a hook wait for the next pass.
  // Indexing, unlike iterators, survives the vector growing.
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
  }
}

void World::StartComponents() {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && !c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void World::UpdateComponents() {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void World::NotifyPause(bool paused) {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::NotifyQuit() {
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationQuit();
}

void World::FlushDestroys() {
  // Handles let the loop skip a component that an earlier hook destroyed. The list is cleared
  // before any hook runs, so component destroys requested by the hooks wait for the next flush,
  // while object destroys are still picked up below.
  std::vector<Handle<Component>> comps;
  for (Component* c : destroyComponents_) comps.emplace_back(c);
  destroyComponents_.clear();
  for (auto& h : comps) {
    Component* c = h.Get();
    if (!c) continue;
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    if (!h.Get()) continue;
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
  }
  std::vector<Handle<GameObject>> objects;
  for (GameObject* o : destroyObjects_) objects.emplace_back(o);
  destroyObjects_.clear();
  for (auto& h : objects)
    if (GameObject* o = h.Get()) DestroyImmediate(o);

  // Unregister finds a slot through registryIndex_, so the indices must be rewritten after
  // compaction. This must not run inside a phase loop, whose positions would shift.
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
}

void World::BeginNewScene() {
  // A copy, because DestroyImmediate edits roots_. Roots with scene id -1 are kept, the others go
  // last to first, and the scene id changes only after their hooks have run.
  std::vector<GameObject*> old;
  for (GameObject* r : roots_)
    if (r->sceneId_ != -1) old.push_back(r);
  for (auto it = old.rbegin(); it != old.rend(); ++it) DestroyImmediate(*it);
  activeSceneId_ = nextSceneId_++;
}

// Takes the last root afresh each round, so roots that hooks add meanwhile go too, as do those
// kept across scenes.
void World::DestroyAllObjects() {
  while (!roots_.empty()) DestroyImmediate(roots_.back());
}

void World::ReleaseScheduler() { scheduler_.reset(); }

// ---- Objects ----------------------------------------------------------------------------

std::vector<GameObject*> World::OrderedRoots() const {
  std::vector<GameObject*> out;
  for (GameObject* r : roots_)
    if (r->sceneId_ != -1) out.push_back(r);
  for (GameObject* r : roots_)
    if (r->sceneId_ == -1) out.push_back(r);
  return out;
}

void World::AddRoot(GameObject* object) { roots_.push_back(object); }
void World::RemoveRoot(GameObject* object) {
  auto it = std::find(roots_.begin(), roots_.end(), object);
  if (it != roots_.end()) roots_.erase(it);
}

void World::Register(Component* component) {
  component->registryIndex_ = components_.size();
  components_.push_back(component);
}

void World::Unregister(Component* component) {
  size_t i = component->registryIndex_;
  if (i < components_.size() && components_[i] == component) components_[i] = nullptr;
  auto it = std::find(pendingAwake_.begin(), pendingAwake_.end(), component);
  if (it != pendingAwake_.end()) *it = nullptr;
}

void World::Awaken(Component* c) {
  if (deferDepth_ > 0) {
    if (std::find(pendingAwake_.begin(), pendingAwake_.end(), c) == pendingAwake_.end())
      pendingAwake_.push_back(c);
    return;
  }
  if (c->awoken_) return;
  // Set before the call so that a nested Awaken returns early. The conditions for OnEnable are
  // read after Awake, which may have changed them.
  c->awoken_ = true;
  c->Awake();
  if (c->enabled_ && !c->enableCalled_ && c->gameObject_->activeInHierarchy() && !c->destroying_) {
    c->enableCalled_ = true;
    c->OnEnable();
  }
}

void World::BeginDeferredAwake() { ++deferDepth_; }

void World::EndDeferredAwake() {
  // Only the outermost end wakes anything: at depth 2 the first call leaves 1 and returns.
  // Components whose object is inactive by then are dropped from the list without being woken.
  if (--deferDepth_ > 0) return;
  std::vector<Component*> pending;
  pending.swap(pendingAwake_);
  std::vector<Handle<Component>> handles(pending.begin(), pending.end());
  for (size_t i = 0; i < pending.size(); ++i) {
    Component* c = handles[i].Get();
    if (c && pending[i] && c->gameObject_->activeInHierarchy()) Awaken(c);
  }
}

void World::DestroyLater(GameObject* object) {
  if (std::find(destroyObjects_.begin(), destroyObjects_.end(), object) != destroyObjects_.end()) return;
  // The whole subtree is marked at once, though its deletion waits for the flush. A repeated
  // request for the same object has already returned.
  MarkDestroying(object);
  destroyObjects_.push_back(object);
}

void World::DestroyLater(Component* component) {
  if (std::find(destroyComponents_.begin(), destroyComponents_.end(), component) != destroyComponents_.end())
    return;
  component->MarkDestroying();
  destroyComponents_.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  Handle<GameObject> handle(object);
  std::vector<Component*> all;
  DisableTree(object, all);
  std::vector<Handle<Component>> handles(all.begin(), all.end());
  // Every OnDisable in the tree runs before the first OnDestroy. Each flag is cleared before its
  // hook, so a nested destroy does not call it twice.
  for (auto& h : handles)
    if (Component* c = h.Get(); c && c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  for (auto& h : handles)
    if (Component* c = h.Get(); c && c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
  // A hook may already have destroyed this object.
  if (!handle.Get()) return;
  Transform* t = object->transform();
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), t));
    t->parent_ = nullptr;
  } else {
    RemoveRoot(object);
  }
  delete object;
}

// ---- Screen and canvas ------------------------------------------------------------------

glm::vec2 World::canvasSize() const { return CanvasSizeFor(screenSize()); }

float World::canvasScale() const {
  glm::ivec2 s = screenSize();
  glm::vec2 c = canvasSize();
  // The smaller ratio makes the whole canvas fit. A 1080 x 1920 canvas on a 1920 x 1080 screen
  // gets 0.5625, so it is 607.5 wide and canvasOffset puts 656.25 pixels on either side.
  return std::min(static_cast<float>(s.x) / c.x, static_cast<float>(s.y) / c.y);
}

glm::vec2 World::canvasOffset() const {
  glm::ivec2 s = screenSize();
  glm::vec2 c = canvasSize() * canvasScale();
  return {(static_cast<float>(s.x) - c.x) * 0.5f, (static_cast<float>(s.y) - c.y) * 0.5f};
}

}  // namespace platform
