#pragma once
// A named object in a scene: an active flag, a transform and a list of components.
#include "platform/core/object.h"
#include "platform/core/transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

class Component;

class GameObject : public Object {
 public:
  // Creates an object under parent, or as a root of the active scene when parent is null.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  // Same, with a UI rect.
  static GameObject* CreateUI(const std::string& name, Transform* parent);
  // Same, anchored at `anchor` of the parent's rect (both anchors at one point), placed at
  // `position` from it and `size` big: how scene layouts place most of their elements.
  static GameObject* CreateUI(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size);
  // First active object of that name anywhere, in hierarchy order (roots of the active
  // scene first, then the objects kept across loads).
  static GameObject* Find(const std::string& name);
  // Asks for the object to go at the end of the frame (with all its children).
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Keeps a root object (and its children) when another scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  ~GameObject() override;

  std::string name;
  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // This object and its descendants in hierarchy order; inactive ones only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    std::vector<T*> all;
    Collect<T>(all, includeInactive, true);
    return all.empty() ? nullptr : all.front();
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> all;
    Collect<T>(all, includeInactive, false);
    return all;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Slash path of names from the root ("Canvas/panel/btnPlay").
  std::string Path() const;
  // Scene tag: the id of the scene the object belongs to, or -1 when kept across loads.
  int sceneId() const { return sceneId_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  explicit GameObject(std::string objectName);

  void Attach(std::unique_ptr<Component> component);
  void PropagateActive(bool nowActive);
  template <typename T>
  void Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) {
        out.push_back(t);
        if (firstOnly) return;
      }
    for (Transform* child : transform_.children()) {
      if (firstOnly && !out.empty()) return;
      child->gameObject()->Collect<T>(out, includeInactive, firstOnly);
    }
  }

  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  int sceneId_ = 0;
};

}  // namespace platform
