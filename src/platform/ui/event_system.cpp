/*
 * Turns a pointer's down, move and up calls into handler callbacks. A press picks its targets
 * once, by raycast and a climb through the parents; moves and the release then go to those
 * targets, wherever the pointer is. Each handler kind is looked up separately, so a button inside
 * a scroll list takes the click while the list takes the drag.
 */
#include "platform/ui/event_system.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace platform {
namespace {

// Tests in the object's own space, so rotated and scaled rects work. Edges count as inside, and an
// empty rect is never hit.
bool InsideRect(const GameObject* o, const glm::mat4& world, glm::vec2 p) {
  const Transform* t = o->transform();
  glm::vec2 size = t->rectSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return false;
  glm::vec4 local = glm::inverse(world) * glm::vec4(p, 0.0f, 1.0f);
  glm::vec2 mn = t->rectMin();
  return local.x >= mn.x && local.x <= mn.x + size.x && local.y >= mn.y && local.y <= mn.y + size.y;
}

// Nearest object from o upwards with an enabled component of handler type H.
template <typename H>
std::pair<GameObject*, H*> FindHandler(GameObject* o) {
  for (Transform* t = o ? o->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return {t->gameObject(), h};
  }
  return {nullptr, nullptr};
}

template <typename H>
H* HandlerOn(GameObject* o) {
  if (!o) return nullptr;
  for (auto& c : o->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return h;
  return nullptr;
}

}  // namespace

GameObject* EventSystem::Raycast(glm::vec2 position) const {
  GameObject* top = nullptr;
  WalkCanvases([&](const CanvasVisit& v) {
    if (!v.hitsAllowed || !v.clip.Contains(position)) return;
    for (auto& c : v.object->components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (g && g->raycastTarget && g->enabled() && InsideRect(v.object, v.world, position)) {
        // Overwritten by each later hit: the walk runs in draw order, so the last one is topmost.
        top = v.object;
        break;
      }
    }
  });
  return top;
}

void EventSystem::PointerDown(glm::vec2 position) {
  down_ = true;
  dragging_ = false;
  clickEligible_ = true;
  pressPosition_ = lastPosition_ = position;
  GameObject* hit = Raycast(position);
  PointerEvent e{position, position, {0, 0}};
  auto down = FindHandler<PointerDownHandler>(hit).second;
  pressed_ = hit;
  clickTarget_ = FindHandler<PointerClickHandler>(hit).first;
  dragTarget_ = FindHandler<DragHandler>(hit).first;
  // Runs last, so the targets are already chosen if the handler changes the tree.
  if (down) down->OnPointerDown(e);
}

void EventSystem::PointerMove(glm::vec2 position) {
  if (!down_) return;
  PointerEvent e{position, pressPosition_, position - lastPosition_};
  // Moving by (9, 8) is about 12.04 pixels and starts a drag. Without a drag handler the press
  // stays eligible for a click however far it moves.
  if (!dragging_ && glm::length(position - pressPosition_) >= DRAG_THRESHOLD) {
    if (auto* d = HandlerOn<DragHandler>(dragTarget_.Get())) {
      dragging_ = true;
      clickEligible_ = false;
      d->OnBeginDrag(e);
    }
  }
  if (dragging_)
    if (auto* d = HandlerOn<DragHandler>(dragTarget_.Get())) d->OnDrag(e);
  // Updated before a drag starts too, so the first drag delta covers only the latest move, not the
  // whole way from the press.
  lastPosition_ = position;
}

void EventSystem::PointerUp(glm::vec2 position) {
  if (!down_) return;
  // Delivers the last stretch of movement first, which can still start a drag and so cancel the
  // click.
  if (position != lastPosition_) PointerMove(position);
  down_ = false;
  PointerEvent e{position, pressPosition_, position - lastPosition_};
  if (auto* up = FindHandler<PointerUpHandler>(pressed_.Get()).second) up->OnPointerUp(e);
  if (dragging_) {
    if (auto* d = HandlerOn<DragHandler>(dragTarget_.Get())) d->OnEndDrag(e);
    dragging_ = false;
  }
  if (clickEligible_) {
    GameObject* target = clickTarget_.Get();
    GameObject* releasedOver = FindHandler<PointerClickHandler>(Raycast(position)).first;
    // Compares handler objects, not graphics: pressing a button's text and releasing on its image
    // still clicks.
    if (target && target == releasedOver)
      if (auto* click = HandlerOn<PointerClickHandler>(target)) click->OnPointerClick(e);
  }
  pressed_ = {};
  clickTarget_ = {};
  dragTarget_ = {};
}

}  // namespace platform
