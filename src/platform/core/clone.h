#pragma once
// Deep copies of live objects: Instantiate(GameObject*), with a cloner per component type that
// says how to copy it. The copy runs with awakening deferred, so every component's fields are
// set before its Awake and OnEnable run.
#include "platform/core/game_object.h"

#include <functional>
#include <typeindex>
#include <unordered_map>

namespace platform {

class Component;

// Maps objects and components of a copied tree to their copies; anything outside the tree
// maps to itself. Cloners use it so that references inside the copy point into the copy.
class CloneMap {
 public:
  GameObject* Map(GameObject* original) const;
  Transform* Map(Transform* original) const;
  template <typename T>
  T* MapComponent(T* original) const {
    auto it = components_.find(static_cast<const void*>(original));
    return it == components_.end() ? original : static_cast<T*>(it->second);
  }

 private:
  friend GameObject* Instantiate(GameObject* original, Transform* parent);
  std::unordered_map<const GameObject*, GameObject*> objects_;
  std::unordered_map<const void*, void*> components_;
};

// How Instantiate(GameObject*) copies one kind of component: `create` adds an empty one to the
// copy; `copy` sets its fields from the original once the whole tree exists.
struct ComponentCloner {
  std::function<Component*(GameObject& target)> create;
  std::function<void(const Component& original, Component& copy, const CloneMap& map)> copy;
};
void RegisterCloner(std::type_index type, ComponentCloner cloner);
// Same, unless the type has a cloner already: defaults that a game's own cloner overrides.
void RegisterDefaultCloner(std::type_index type, ComponentCloner cloner);

// Registers how to copy T: copy(original, copy, map) sets the copy's fields.
template <typename T>
void RegisterCloner(std::function<void(const T&, T&, const CloneMap&)> copy) {
  RegisterCloner(
      std::type_index(typeid(T)),
      ComponentCloner{[](GameObject& target) -> Component* { return target.template AddComponent<T>(); },
                      [copy](const Component& o, Component& c, const CloneMap& map) {
                        copy(static_cast<const T&>(o), static_cast<T&>(c), map);
                      }});
}

// Deep copy of a live object and its children under parent (local values kept), or as a
// scene root. Components without a registered cloner are left out, with one warning per type.
// The engine registers cloners for its own components (images, texts, sprite renderers,
// animators, physics, pools...) when it starts.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

}  // namespace platform
