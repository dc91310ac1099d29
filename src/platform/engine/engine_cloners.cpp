/*
 * Teaches the clone system to copy the engine's own components. Each registration pairs a factory,
 * which adds an empty component to the target object, with a function that copies settings from
 * the original into it. Plain values are assigned directly, while references to other parts of the
 * copied objects go through the CloneMap, so that the clone points at its own parts. The Engine
 * constructor calls this, so it runs again for each engine created.
 */
#include "platform/engine/engine_cloners.h"

#include "platform/animation/animator.h"
#include "platform/core/clone.h"
#include "platform/core/object_pool.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include <typeindex>

namespace platform {
namespace {

// Copies what the collider types share; each caller adds its own shape. A new setting in
// Collider2D has to be added here to reach the clones.
void CopyCollider(const Collider2D& o, Collider2D& c) {
  c.offset = o.offset;
  c.friction = o.friction;
  c.bounciness = o.bounciness;
  c.density = o.density;
}

}  // namespace

// Listeners added in code are not copied: they were bound to the original's objects.
void RegisterEngineCloners() {
  // T cannot be deduced from a lambda passed as a std::function, so the calls below name it
  // through operator().
  auto add = []<typename T>(std::function<void(const T&, T&, const CloneMap&)> copy) {
    RegisterDefaultCloner(
        std::type_index(typeid(T)),
        ComponentCloner{[](GameObject& target) -> Component* { return target.AddComponent<T>(); },
                        [copy](const Component& o, Component& c, const CloneMap& map) {
                          // The casts are unchecked: they hold because the cloner is registered
                          // under the type T and its factory adds a T.
                          copy(static_cast<const T&>(o), static_cast<T&>(c), map);
                        }});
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
  // Nothing to copy, but the registration still supplies the factory that adds the mask to the
  // clone.
  add.operator()<RectMask>([](const RectMask&, RectMask&, const CloneMap&) {});
  add.operator()<Button>([](const Button& o, Button& c, const CloneMap&) { c.interactable = o.interactable; });
  add.operator()<Toggle>([](const Toggle& o, Toggle& c, const CloneMap& map) {
    c.interactable = o.interactable;
    // The original's graphic is looked up in the map; a plain assignment would leave the clone's
    // toggle driving the original's graphic.
    c.graphic = map.Map(o.graphic);
    // Cloning is not a user's change, so the setter that does not notify is used.
    c.SetIsOnWithoutNotify(o.isOn());
  });
  add.operator()<Slider>([](const Slider& o, Slider& c, const CloneMap& map) {
    c.minValue = o.minValue;
    c.maxValue = o.maxValue;
    c.interactable = o.interactable;
    c.wholeNumbers = o.wholeNumbers;
    c.fillRect = map.Map(o.fillRect);
    c.handleRect = map.Map(o.handleRect);
    // Comes after the range and wholeNumbers, so whatever the setter works out from them uses the
    // copied settings and not the defaults.
    c.SetValueWithoutNotify(o.value());
  });
  // Takes the setup only: how far the original has played is not copied here.
  add.operator()<Animator>([](const Animator& o, Animator& c, const CloneMap&) {
    c.animationSet = o.animationSet;
    c.startState = o.startState;
    c.speed = o.speed;
  });
  add.operator()<Rigidbody2D>([](const Rigidbody2D& o, Rigidbody2D& c, const CloneMap&) {
    c.SetBodyType(o.bodyType());
    // Motion is copied along with the settings, so the clone of a moving body starts with the same
    // linear and angular velocity.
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
    // A prototype inside the copied objects is swapped for its clone, so the new pool does not
    // depend on the original's. Instances the original has already made are not copied here.
    c.prototype = map.Map(o.prototype.Get());
    c.factory = o.factory;
    c.prewarmCount = o.prewarmCount;
  });
}

}  // namespace platform
