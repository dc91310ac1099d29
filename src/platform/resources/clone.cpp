// Deep copies of live objects: Instantiate(GameObject*) and the cloners of the engine's own
// components.
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/template.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/util/log.h"
#include "platform/util/object_pool.h"

#include <set>
#include <typeindex>
#include <unordered_map>

namespace platform {
namespace {

void CopyCollider(const Collider2D& o, Collider2D& c) {
  c.offset = o.offset;
  c.friction = o.friction;
  c.bounciness = o.bounciness;
  c.density = o.density;
}

using Registry = std::unordered_map<std::type_index, ComponentCloner>;

// Listeners added in code are not copied: they were bound to the original's objects.
void AddBuiltIns(Registry& r) {
  // Wraps a typed copy function into the untyped ComponentCloner kept under T's type. The casts
  // hold because Instantiate looks a component up by its exact dynamic type and pairs it with what
  // this entry's create made; a class derived from T does not find T's entry.
  auto add = [&r]<typename T>(std::function<void(const T&, T&, const CloneMap&)> copy) {
    r[std::type_index(typeid(T))] =
        ComponentCloner{[](GameObject& target) -> Component* { return target.AddComponent<T>(); },
                        [copy](const Component& o, Component& c, const CloneMap& map) {
                          copy(static_cast<const T&>(o), static_cast<T&>(c), map);
                        }};
  };
  add.operator()<Image>([](const Image& o, Image& c, const CloneMap&) {
    c.color = o.color;
    c.raycastTarget = o.raycastTarget;
    c.sprite = o.sprite;
    c.preserveAspect = o.preserveAspect;
    c.fillMethod = o.fillMethod;
    c.fillAmount = o.fillAmount;
    c.hideWithoutSprite = o.hideWithoutSprite;
  });
  add.operator()<Text>([](const Text& o, Text& c, const CloneMap&) {
    c.color = o.color;
    c.raycastTarget = o.raycastTarget;
    c.text = o.text;
    c.fontSize = o.fontSize;
    c.alignment = o.alignment;
    c.bold = o.bold;
    c.richText = o.richText;
  });
  add.operator()<SpriteRenderer>([](const SpriteRenderer& o, SpriteRenderer& c, const CloneMap&) {
    c.sprite = o.sprite;
    c.color = o.color;
    c.sortingOrder = o.sortingOrder;
    c.flipX = o.flipX;
  });
  add.operator()<CanvasGroup>([](const CanvasGroup& o, CanvasGroup& c, const CloneMap&) {
    c.alpha = o.alpha;
    c.blocksRaycasts = o.blocksRaycasts;
    c.interactable = o.interactable;
  });
  add.operator()<Canvas>([](const Canvas& o, Canvas& c, const CloneMap&) { c.sortingOrder = o.sortingOrder; });
  // Nothing to copy, but without an entry Instantiate would warn and leave the mask out of the
  // copy.
  add.operator()<RectMask>([](const RectMask&, RectMask&, const CloneMap&) {});
  add.operator()<Button>([](const Button& o, Button& c, const CloneMap&) { c.interactable = o.interactable; });
  add.operator()<Toggle>([](const Toggle& o, Toggle& c, const CloneMap& map) {
    c.interactable = o.interactable;
    // Mapped, since a plain assignment would leave the copied toggle pointing at the original's
    // graphic.
    c.graphic = map.Map(o.graphic);
    c.SetIsOnWithoutNotify(o.isOn());
  });
  add.operator()<Slider>([](const Slider& o, Slider& c, const CloneMap& map) {
    c.minValue = o.minValue;
    c.maxValue = o.maxValue;
    c.interactable = o.interactable;
    c.wholeNumbers = o.wholeNumbers;
    c.fillRect = map.Map(o.fillRect);
    c.handleRect = map.Map(o.handleRect);
    // Comes after the range, the whole-number setting and the rects, so the value is set on a
    // slider already configured like the original.
    c.SetValueWithoutNotify(o.value());
  });
  add.operator()<Animator>([](const Animator& o, Animator& c, const CloneMap&) {
    // Only the setup is copied; where the original's playback stands is not carried over.
    c.animationSet = o.animationSet;
    c.startState = o.startState;
    c.speed = o.speed;
  });
  add.operator()<Rigidbody2D>([](const Rigidbody2D& o, Rigidbody2D& c, const CloneMap&) {
    c.SetBodyType(o.bodyType());
    c.SetVelocity(o.velocity());
    c.SetAngularVelocity(o.angularVelocity());
    c.SetGravityScale(o.gravityScale());
    c.SetMass(o.mass());
    c.SetDrag(o.drag());
    c.SetAngularDrag(o.angularDrag());
    c.SetFixedRotation(o.fixedRotation());
  });
  add.operator()<CircleCollider2D>([](const CircleCollider2D& o, CircleCollider2D& c, const CloneMap&) {
    CopyCollider(o, c);
    c.radius = o.radius;
  });
  add.operator()<BoxCollider2D>([](const BoxCollider2D& o, BoxCollider2D& c, const CloneMap&) {
    CopyCollider(o, c);
    c.size = o.size;
  });
  add.operator()<ObjectPool>([](const ObjectPool& o, ObjectPool& c, const CloneMap& map) {
    c.prefab = o.prefab;
    // prefab and factory are shared as they are, while prototype goes through the map, as it can
    // be an object of the tree being copied.
    c.prototype = map.Map(o.prototype.Get());
    c.factory = o.factory;
    c.prewarmCount = o.prewarmCount;
  });
}

Registry& Cloners() {
  // Built with the built-in cloners on the first call, so RegisterCloner works even from static
  // initialisers, and what it registers comes after them.
  static Registry registry = [] {
    Registry r;
    AddBuiltIns(r);
    return r;
  }();
  return registry;
}

void CopyTransform(const Transform& o, Transform& c) {
  if (o.isRect()) {
    c.MakeRect();
    c.SetAnchors(o.anchorMin(), o.anchorMax());
    c.SetPivot(o.pivot());
    c.SetSizeDelta(o.sizeDelta());
    c.SetAnchoredPosition(o.anchoredPosition());
    // Reads back the x and y that the rect setters left and replaces just z, which they take no
    // value for. Writing the original's x and y here would override the place that follows from
    // the anchors.
    glm::vec3 p = c.localPosition();
    c.SetLocalPosition({p.x, p.y, o.localPosition().z});
  } else {
    c.SetLocalPosition(o.localPosition());
  }
  c.SetLocalRotation(o.localRotation());
  c.SetLocalScale(o.localScale());
}
}  // namespace

// Replaces the entry when the type has one, built-in cloners included.
void RegisterCloner(std::type_index type, ComponentCloner cloner) { Cloners()[type] = std::move(cloner); }

// An object outside the copied tree maps to itself, so references to it stay shared. Null is never
// a key and comes back as null.
GameObject* CloneMap::Map(GameObject* original) const {
  auto it = objects_.find(original);
  return it == objects_.end() ? original : it->second;
}

Transform* CloneMap::Map(Transform* original) const {
  // Needed because the lookup goes through gameObject(); the overload above needs no such test.
  if (!original) return nullptr;
  auto it = objects_.find(original->gameObject());
  return it == objects_.end() ? original : it->second->transform();
}

// Copies in two passes. The first, build, walks the tree and makes each object with its transform
// and default components, filling the map; the second runs the cloners. For a parent P with
// children A and B, where a slider on A refers to B's transform, B's copy does not exist while A
// is built, but does when the slider's fields are copied.
GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original) {
    Log::Error("resources", "Instantiate: no object to copy");
    return nullptr;
  }
  // Lives across calls, so a type without a cloner is reported once, not for every copy.
  static std::set<std::type_index> warned;
  Engine& engine = Engine::Current();
  CloneMap map;
  struct Pair {
    const Component* original;
    Component* copy;
    const ComponentCloner* cloner;
  };
  std::vector<Pair> pairs;

  // Holds Awake back until the second pass is over; otherwise components would wake with default
  // fields.
  engine.BeginDeferredAwake();
  // Objects and empty components first, so that references anywhere in the tree can be mapped.
  auto build = [&](auto& self, GameObject* from, Transform* under) -> GameObject* {
    // Taken before the copy exists: copying an object into its own children must not copy the copy.
    std::vector<Transform*> kids = from->transform()->children();
    GameObject* to = from->transform()->isRect() ? GameObject::CreateUI(from->name, under)
                                                 : GameObject::Create(from->name, under);
    // Inactive before its components exist: they wake when the copy is first shown.
    if (!from->activeSelf()) to->SetActive(false);
    CopyTransform(*from->transform(), *to->transform());
    map.objects_[from] = to;
    for (const auto& component : from->components()) {
      const Component& c = *component;
      auto it = Cloners().find(std::type_index(typeid(c)));
      if (it == Cloners().end()) {
        if (warned.insert(std::type_index(typeid(c))).second)
          Log::Warn("resources", "Instantiate: {} has no cloner; copies of {} leave it out", c.TypeName(),
                    from->Path());
        continue;
      }
      Component* copy = it->second.create(*to);
      if (!copy) continue;
      copy->SetEnabled(c.enabled());
      map.components_[&c] = copy;
      // The cloner's address stays good even if the registry grows: unordered_map does not move
      // its elements when it rehashes.
      pairs.push_back({&c, copy, &it->second});
    }
    for (Transform* child : kids) self(self, child->gameObject(), to->transform());
    return to;
  };
  GameObject* root = build(build, original, parent);
  for (const Pair& p : pairs) p.cloner->copy(*p.original, *p.copy, map);
  engine.EndDeferredAwake();
  return root;
}

}  // namespace platform
