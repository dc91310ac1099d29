/*
 * Builds scene objects, deletes them with their subtree, and spreads activity changes down the
 * tree. Parent and child links live in the transforms, so lookups, paths and activity checks walk
 * those. An object counts as active only if its own flag and those of its ancestors are set;
 * SetActive compares that result before and after a change and has PropagateActive run callbacks
 * only when it flipped. Attach wakes a new component at once on an active object; otherwise
 * PropagateActive wakes it on activation.
 */
#include "platform/core/game_object.h"

#include "platform/core/component.h"
#include "platform/core/world.h"

#include <algorithm>

namespace platform {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

// Deletes the subtree first, then this object's own components from the last added back to the
// first. A child's parent link is cut before its deletion, so a walk up from it stops there
// instead of climbing into this half-destroyed object.
GameObject::~GameObject() {
  // Children go first; they must not touch this object's child list while it is cleared.
  std::vector<Transform*> kids;
  kids.swap(transform_.children_);
  for (Transform* child : kids) {
    child->parent_ = nullptr;
    delete child->gameObject();
  }
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  auto* object = new GameObject(name);
  World& engine = World::Current();
  if (parent) {
    object->transform_.parent_ = parent;
    parent->children_.push_back(&object->transform_);
    // A child takes its parent's scene tag, so one created under a kept object starts at -1 too.
    object->sceneId_ = parent->gameObject()->sceneId_;
  } else {
    object->sceneId_ = engine.activeSceneId();
    engine.AddRoot(object);
  }
  return object;
}

GameObject* GameObject::CreateUI(const std::string& name, Transform* parent) {
  GameObject* object = Create(name, parent);
  object->transform_.MakeRect();
  return object;
}

GameObject* GameObject::CreateUI(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                                 glm::vec2 size) {
  GameObject* o = CreateUI(name, parent);
  o->transform()->SetAnchor(anchor);
  o->transform()->SetAnchoredPosition(position);
  o->transform()->SetSizeDelta(size);
  return o;
}

namespace {
GameObject* FindIn(GameObject* object, const std::string& name) {
  // An inactive object hides its whole subtree from the search.
  if (!object->activeInHierarchy()) return nullptr;
  if (object->name == name) return object;
  for (Transform* child : object->transform()->children())
    if (GameObject* found = FindIn(child->gameObject(), name)) return found;
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
  for (GameObject* root : World::Current().OrderedRoots())
    if (GameObject* found = FindIn(root, name)) return found;
  return nullptr;
}

void GameObject::Destroy(GameObject* object) {
  if (object) World::Current().DestroyLater(object);
}
void GameObject::Destroy(Component* component) {
  if (component) World::Current().DestroyLater(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Climbs to the root first, so a call on a child tags the whole tree.
  Transform* root = object->transform();
  while (root->parent()) root = root->parent();
  std::vector<GameObject*> stack{root->gameObject()};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->sceneId_ = -1;
    for (Transform* c : o->transform()->children()) stack.push_back(c->gameObject());
  }
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == active_) return;
  // Under an inactive parent both results are false: the flag is stored, but no callback runs.
  bool was = activeInHierarchy();
  active_ = active;
  bool now = activeInHierarchy();
  if (was != now) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
  World& engine = World::Current();
  // Index loops: a callback may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (nowActive) {
      if (!c->awoken_)
        engine.Awaken(c);
      else if (c->enabled_ && !c->enableCalled_) {
        // Set before the callback: an OnEnable that switches its object off again then finds the
        // flag up and gets its OnDisable.
        c->enableCalled_ = true;
        c->OnEnable();
      }
    } else {
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
      c->StopAllRoutines();
    }
    if (active_ != nowActive && nowActive) return;  // a callback turned this object off again
  }
  // A snapshot of the children, since callbacks may reparent them; on the stack for the usual
  // few, so pooled objects switch on and off without allocating.
  const std::vector<Transform*>& children = transform_.children();
  constexpr size_t SMALL = 16;
  Transform* small[SMALL];
  std::vector<Transform*> large;
  Transform** kids = small;
  const size_t count = children.size();
  if (count > SMALL) {
    large.assign(children.begin(), children.end());
    kids = large.data();
  } else {
    std::copy(children.begin(), children.end(), small);
  }
  for (size_t i = 0; i < count; ++i) {
    GameObject* o = kids[i]->gameObject();
    // A child with its own flag off was inactive before and stays so, and its subtree with it.
    if (o->active_) o->PropagateActive(nowActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  World& engine = World::Current();
  // The back pointer and the list entry are in place by now, so code run by Awaken can already
  // reach the object and its components.
  engine.Register(raw);
  if (activeInHierarchy()) engine.Awaken(raw);
}

std::string GameObject::Path() const {
  std::string path = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
  return path;
}

}  // namespace platform
