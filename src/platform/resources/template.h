#pragma once
// Template objects (NAME.prefab.json): a parsed tree of objects that Instantiate builds into
// the scene. Deep copies of live objects are in core/clone.h.
//
// Instantiation runs with awakening deferred, so every component's fields are set before its
// Awake and OnEnable run.
#include "platform/core/clone.h"
#include "platform/core/game_object.h"
#include "platform/render/texture.h"
#include "platform/util/json.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AnimationSet;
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
  SpritePtr sprite;  // of the sprite renderer or image; null when absent or missing
  glm::vec4 color{1.0f};
  int order = 0;              // sprite renderer sorting order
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
  static std::shared_ptr<Template> FromJson(const JsonNode& root, const std::string& path, Resources& resources);
};

// Builds a template under parent (local values), or as a scene root when parent is null.
// Returns the new root object.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);

}  // namespace platform
