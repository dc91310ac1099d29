#pragma once
// Template objects (NAME.prefab.json): a parsed tree of objects that Instantiate builds into
// the scene, and deep copies of live objects.
//
// Both kinds of instantiation run with awakening deferred, so every component's fields are set
// before its Awake and OnEnable run.
#include "platform/core/game_object.h"
#include "platform/render/texture.h"
#include "platform/util/json.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class AnimationSet;
class Component;
class Resources;

// One object of a template, with the values of docs/resource-formats.md.
struct TemplateNode {
  std::string name;
  bool active = true;
  glm::vec3 position{0.0f};  // local; for rect objects the anchored position (x, y) and z
  glm::vec3 rotation{0.0f};  // degrees; "rotation": 30 is about z
  glm::vec3 scale{1.0f};

  bool hasRect = false;
  glm::vec2 size{0.0f};  // the rect's sizeDelta (its size when the anchors meet)
  bool hasSize = false;  // false: an image takes its sprite's size
  glm::vec2 pivot{0.5f};
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};

  enum class Graphic { None, Sprite, Image };
  Graphic graphic = Graphic::None;
  SpritePtr sprite;          // of the sprite renderer or image; null when absent or missing
  glm::vec4 color{1.0f};
  int order = 0;             // sprite renderer sorting order
  bool raycastTarget = true;  // image

  bool hasAnimator = false;
  std::shared_ptr<const AnimationSet> animationSet;  // null when absent or missing
  std::string animatorState;                         // "" = the set's default

  std::vector<TemplateNode> children;
};

class Template {
 public:
  std::string path;  // resource path
  std::string name;  // the file's name ("Dad" for Prefabs/Characters/Dad)
  TemplateNode root;

  // The animation set of the first animator in the tree (root first), or null: the template's
  // "animation controller" that other animators can take.
  std::shared_ptr<const AnimationSet> FindAnimationSet() const;

  // Reads the JSON of a .prefab.json file; sprites and animation sets load through resources.
  // Problems are logged under the path and left out; a root that is not an object gives null.
  static std::shared_ptr<Template> FromJson(const JsonNode& root, const std::string& path,
                                            Resources& resources);
};

// Builds a template under parent (local values), or as a scene root when parent is null.
// Returns the new root object.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);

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

// Registers how to copy T: copy(original, copy, map) sets the copy's fields.
template <typename T>
void RegisterCloner(std::function<void(const T&, T&, const CloneMap&)> copy) {
  RegisterCloner(std::type_index(typeid(T)),
                 ComponentCloner{[](GameObject& target) -> Component* { return target.template AddComponent<T>(); },
                                 [copy](const Component& o, Component& c, const CloneMap& map) {
                                   copy(static_cast<const T&>(o), static_cast<T&>(c), map);
                                 }});
}

// Deep copy of a live object and its children under parent (local values kept), or as a
// scene root. Components without a registered cloner are left out, with one warning per type.
// The engine's own components (images, texts, sprite renderers, animators, physics, pools...)
// have cloners.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

}  // namespace platform
