/*
 * Works out which objects a press or drag could really operate at this moment, and names each by a
 * path that a script can use. Targets walks the canvases and collects candidates by visibility,
 * handler and interactability, then raycasts at each one's centre and keeps those where the event
 * would bubble to that same object. PathOf then builds the name and looks it up again, so a target
 * is reported only if its path leads back to it. The click and drag lists differ only in the
 * handler type given to the templates.
 */
#include "platform/harness/monkey_targets.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/object_path.h"
#include "platform/harness/script.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/toggle.h"

namespace platform {
namespace {

// Below this a faded control is not something a player sees.
constexpr float VISIBLE_ALPHA = 0.05f;

template <typename H>
bool HasHandler(GameObject* o) {
  // A handler on a disabled component does not count, so the search in Reached climbs past it to
  // the parent.
  for (auto& c : o->components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The object a press at its centre reaches, as the event system bubbles it: the nearest one
// from the hit upwards with a handler of that kind.
template <typename H>
GameObject* Reached(GameObject* hit) {
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (HasHandler<H>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// An object with neither a Button nor a Toggle passes, so plain handlers stay eligible.
bool Interactable(GameObject* o) {
  if (auto* b = o->GetComponent<Button>(); b && !b->IsInteractable()) return false;
  if (auto* t = o->GetComponent<Toggle>(); t && !(t->interactable && GroupInteractable(o))) return false;
  return true;
}

template <typename H>
std::vector<MonkeyTarget> Targets(Engine& engine) {
  std::vector<GameObject*> found;
  WalkCanvases([&](const CanvasVisit& v) {
    if (v.hitsAllowed && v.alpha >= VISIBLE_ALPHA && v.object->activeInHierarchy() && HasHandler<H>(v.object) &&
        Interactable(v.object))
      found.push_back(v.object);
  });
  std::vector<MonkeyTarget> out;
  for (GameObject* o : found) {
    // A button whose label is hit still passes, because the label has no handler and the climb
    // ends at the button. If an unrelated panel covers it, the climb starts from the panel and
    // ends elsewhere or at null.
    if (Reached<H>(engine.events().Raycast(CanvasCentre(o))) != o) continue;
    std::string path = PathOf(o);
    if (!path.empty()) out.push_back({o, std::move(path)});
  }
  return out;
}

}  // namespace

std::string PathOf(GameObject* object) {
  std::string path;
  for (Transform* t = object->transform(); t; t = t->parent()) {
    const std::string& name = t->gameObject()->name;
    // The lookup splits at slashes, so a name that is empty or holds one cannot be expressed as a
    // path step.
    if (name.empty() || name.find('/') != std::string::npos) return "";
    path = path.empty() ? name : name + "/" + path;
  }
  // Of two siblings with the same name, only the one the lookup returns gets a path; the other
  // gets "".
  return FindByPath(path) == object ? path : "";
}

std::vector<MonkeyTarget> ClickTargets(Engine& engine) { return Targets<PointerClickHandler>(engine); }
std::vector<MonkeyTarget> DragTargets(Engine& engine) { return Targets<DragHandler>(engine); }

}  // namespace platform
