/*
 * Turns the JSON of a template into a TemplateNode tree, and such a tree into live objects.
 * Template::FromJson runs a NodeReader down the JSON; it loads sprites and animation sets through
 * Resources as it goes and gathers malformed values in one Problems record instead of stopping at
 * them. Instantiate later walks the finished tree with Build, parent before children, and leaves
 * the template unchanged, so one template can be built many times. The built components share the
 * sprites and animation sets the tree holds.
 */
#include "platform/resources/template.h"

#include "platform/animation/animation_set.h"
#include "platform/animation/animator.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"
#include "platform/util/log.h"

namespace platform {
namespace {
constexpr int MAX_DEPTH = 64;  // deeper trees are cut: no template needs more, and it bounds recursion

// Collects the problems of one file, logged as one line at the end.
struct Problems {
  // Counts each problem, but only the first text is kept: three bad fields give a count of 3 and
  // the message of the earliest.
  int count = 0;
  std::string first;
  void Add(std::string what) {
    if (count++ == 0) first = std::move(what);
  }
};

// A path without a slash is returned whole.
std::string LastName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads up to N numbers of an array over defaults; false when the node is there but is not an
// array of numbers.
template <int N>
bool ReadVec(const JsonNode& node, glm::vec<N, float>& out) {
  if (!node.Exists()) return true;
  if (!node.IsArray()) return false;
  // Fewer than N numbers is fine and keeps the remaining defaults: [1, 2] for a position leaves z
  // at 0. More than N fills all N components but still returns false.
  bool ok = node.Count() <= static_cast<size_t>(N);
  for (int i = 0; i < N && static_cast<size_t>(i) < node.Count(); ++i) {
    if (!node[i].IsNumber()) ok = false;
    out[i] = node[i].AsFloat();
  }
  return ok;
}

struct NodeReader {
  const std::string& path;
  Resources& resources;
  Problems problems;

  template <int N>
  void Vec(const JsonNode& parent, const char* key, glm::vec<N, float>& out, const std::string& where) {
    if (!ReadVec<N>(parent[key], out))
      problems.Add(fmt::format("{}: \"{}\" is not a list of {} numbers", where, key, N));
  }

  void Graphic(const JsonNode& j, TemplateNode& node, const std::string& where) {
    if (!j.IsObject()) {
      problems.Add(where + ": \"sprite\"/\"image\" is not an object");
      return;
    }
    // An empty or absent reference leaves the sprite null and counts as no problem here.
    std::string ref = j["sprite"].AsString();
    if (!ref.empty()) node.sprite = resources.LoadSprite(ref);
    Vec<4>(j, "color", node.color, where);
    node.order = j["order"].AsInt();
    // Tested with Has so that an absent key keeps the default of true.
    if (j.Has("raycastTarget")) node.raycastTarget = j["raycastTarget"].AsBool();
  }

  void Read(const JsonNode& j, TemplateNode& node, int depth, const std::string& where) {
    if (j.Has("name")) node.name = j["name"].AsString();
    if (j.Has("active")) node.active = j["active"].AsBool();
    Vec<3>(j, "position", node.position, where);
    // A single value turns about z, so 30 becomes (0, 0, 30); anything else must be a list.
    if (JsonNode r = j["rotation"]; r.IsNumber() || r.IsString())
      node.rotation = {0.0f, 0.0f, r.AsFloat()};
    else
      Vec<3>(j, "rotation", node.rotation, where);
    // One number scales all three axes: 2 gives (2, 2, 2), while the list [2, 2] keeps z at 1.
    if (JsonNode s = j["scale"]; s.IsNumber())
      node.scale = glm::vec3(s.AsFloat());
    else
      Vec<3>(j, "scale", node.scale, where);

    if (JsonNode rect = j["rect"]; rect.Exists()) {
      if (!rect.IsObject()) {
        problems.Add(where + ": \"rect\" is not an object");
      } else {
        // Even an empty "rect" object makes this a UI object, with the default pivot and anchors.
        node.hasRect = true;
        node.hasSize = rect.Has("size");
        Vec<2>(rect, "size", node.size, where);
        Vec<2>(rect, "pivot", node.pivot, where);
        Vec<2>(rect, "anchorMin", node.anchorMin, where);
        Vec<2>(rect, "anchorMax", node.anchorMax, where);
      }
    }

    bool hasSprite = j.Has("sprite"), hasImage = j.Has("image");
    if (hasSprite && hasImage) problems.Add(where + ": has both \"sprite\" and \"image\"; the image is left out");
    if (hasSprite) {
      // Set before the details are read, so a missing sprite still yields a renderer, with a null
      // sprite.
      node.graphic = TemplateNode::Graphic::Sprite;
      Graphic(j["sprite"], node, where);
    } else if (hasImage) {
      node.graphic = TemplateNode::Graphic::Image;
      Graphic(j["image"], node, where);
    }

    if (JsonNode anim = j["animator"]; anim.Exists()) {
      if (!anim.IsObject()) {
        problems.Add(where + ": \"animator\" is not an object");
      } else {
        // The animator is kept even when its set is unnamed or fails to load; Build then adds one
        // with a null set.
        node.hasAnimator = true;
        std::string set = anim["set"].AsString();
        if (set.empty())
          problems.Add(where + ": the animator names no \"set\"");
        else
          node.animationSet = resources.LoadAnimationSet(set);
        node.animatorState = anim["state"].AsString();
      }
    }

    JsonNode children = j["children"];
    if (!children.Exists()) return;
    if (!children.IsArray()) {
      problems.Add(where + ": \"children\" is not a list");
      return;
    }
    // The root has depth 0, so objects at depth 64 are still read but their children are not.
    if (depth >= MAX_DEPTH) {
      problems.Add(fmt::format("{}: objects nested deeper than {} are left out", where, MAX_DEPTH));
      return;
    }
    for (size_t i = 0; i < children.Count(); ++i) {
      JsonNode child = children[i];
      // The index counts JSON entries, including skipped ones, so it matches the position in the
      // file.
      std::string childWhere = fmt::format("{}/children[{}]", where, i);
      if (!child.IsObject()) {
        problems.Add(childWhere + " is not an object");
        continue;
      }
      // The reference stays valid through the recursion, which grows only out's own children; the
      // next emplace_back on this list may move it.
      TemplateNode& out = node.children.emplace_back();
      out.name = "GameObject";
      Read(child, out, depth + 1, childWhere);
    }
  }
};

// Depth first, a node before its children. An animator whose set is null is passed over and the
// search goes on below it. The returned pointer is kept alive by `out`.
const AnimationSet* FindSet(const TemplateNode& node, std::shared_ptr<const AnimationSet>& out) {
  if (node.hasAnimator && node.animationSet) {
    out = node.animationSet;
    return out.get();
  }
  for (const TemplateNode& child : node.children)
    if (FindSet(child, out)) return out.get();
  return nullptr;
}

// An image gets a UI object even when the template gives no "rect".
GameObject* Build(const TemplateNode& node, Transform* parent) {
  bool rect = node.hasRect || node.graphic == TemplateNode::Graphic::Image;
  GameObject* object = rect ? GameObject::CreateUI(node.name, parent) : GameObject::Create(node.name, parent);
  // Inactive before any component is added: those wake when the object is first shown.
  if (!node.active) object->SetActive(false);
  Transform* t = object->transform();
  if (rect) {
    t->SetAnchors(node.anchorMin, node.anchorMax);
    t->SetPivot(node.pivot);
    glm::vec2 size = node.size;
    // The sprite's size is used only when no "size" key was given, so an explicit [0, 0] stays
    // zero.
    if (!node.hasSize && node.graphic == TemplateNode::Graphic::Image && node.sprite) size = node.sprite->size();
    t->SetSizeDelta(size);
    t->SetAnchoredPosition(glm::vec2(node.position));
    if (node.position.z != 0.0f) {
      // The anchored position covers only x and y; the resulting local x and y are read back so
      // that setting z leaves them as they are.
      glm::vec3 p = t->localPosition();
      t->SetLocalPosition({p.x, p.y, node.position.z});
    }
  } else {
    t->SetLocalPosition(node.position);
  }
  t->SetLocalEulerAngles(node.rotation);
  t->SetLocalScale(node.scale);

  if (node.graphic == TemplateNode::Graphic::Sprite) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = node.sprite;
    renderer->color = node.color;
    renderer->sortingOrder = node.order;
  } else if (node.graphic == TemplateNode::Graphic::Image) {
    auto* image = object->AddComponent<Image>();
    image->sprite = node.sprite;
    image->color = node.color;
    image->raycastTarget = node.raycastTarget;
  }
  if (node.hasAnimator) {
    auto* animator = object->AddComponent<Animator>();
    // Assigning fields after AddComponent relies on the deferred awakening that Instantiate opens
    // around the whole build.
    animator->animationSet = node.animationSet;
    animator->startState = node.animatorState;
  }
  for (const TemplateNode& child : node.children) Build(child, t);
  return object;
}
}  // namespace

std::shared_ptr<const AnimationSet> Template::FindAnimationSet() const {
  std::shared_ptr<const AnimationSet> out;
  FindSet(root, out);
  return out;
}

std::shared_ptr<Template> Template::FromJson(const JsonNode& json, const std::string& path, Resources& resources) {
  if (!json.IsObject()) {
    Log::Error("resources", "{}: not a template object (the file's root is not a JSON object)", path);
    return nullptr;
  }
  auto result = std::make_shared<Template>();
  result->path = path;
  result->name = LastName(path);
  // The file's name is the root's default; a "name" in the JSON replaces it on the root object but
  // not in result->name.
  result->root.name = result->name;
  NodeReader reader{path, resources, {}};
  reader.Read(json, result->root, 0, result->name);
  // Problems do not fail the load: they share one log line and the template is still returned.
  if (reader.problems.count > 0)
    Log::Error("resources", "{}: {} problem{} in the template, left out; first: {}", path, reader.problems.count,
               reader.problems.count == 1 ? "" : "s", reader.problems.first);
  return result;
}

GameObject* Instantiate(const Template& source, Transform* parent) {
  World& world = World::Current();
  // Must enclose the whole Build, children included; ending it earlier would let components awake
  // before their fields are set.
  world.BeginDeferredAwake();
  GameObject* root = Build(source.root, parent);
  world.EndDeferredAwake();
  return root;
}

}  // namespace platform
