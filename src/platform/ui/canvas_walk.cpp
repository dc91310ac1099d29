/*
 * Gathers the enabled canvases on active roots, orders them, then descends each tree parent first,
 * so later visits draw on top. Matrix, alpha, hit permission and clip pass down by value or
 * reference, so siblings never affect each other.
 */
#include "platform/ui/canvas_walk.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/scroll_list.h"

#include <algorithm>

namespace platform {
namespace {

void Visit(GameObject* o, const glm::mat4& parentWorld, float alpha, bool hits, const CanvasClip& clip,
           const std::function<void(const CanvasVisit&)>& visit) {
  // An inactive object ends the descent here, so its whole subtree is neither drawn nor hit.
  if (!o->activeSelf()) return;
  glm::mat4 world = parentWorld * o->transform()->LocalMatrix();
  if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) {
    alpha *= g->alpha;
    hits = hits && g->blocksRaycasts;
  }
  CanvasClip inner = clip;
  if (auto* mask = o->GetComponent<RectMask>(); mask && mask->enabled()) {
    Transform* t = o->transform();
    glm::vec2 mn = t->rectMin(), sz = t->rectSize();
    glm::vec2 corners[4] = {mn, mn + glm::vec2(sz.x, 0), mn + sz, mn + glm::vec2(0, sz.y)};
    glm::vec2 lo(1e30f), hi(-1e30f);
    // All four corners are transformed because a rotated mask clips to its axis-aligned bounding
    // box.
    for (auto& c : corners) {
      glm::vec2 w = glm::vec2(world * glm::vec4(c, 0.0f, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    if (inner.enabled) {
      lo = glm::max(lo, inner.min);
      hi = glm::min(hi, inner.max);
    }
    inner.enabled = true;
    inner.min = lo;
    // Masks that don't overlap collapse to zero size instead of inverting: x ranges 0..100 and
    // 200..300 give min 200, max 200.
    inner.max = glm::max(hi, lo);
  }
  // The visit refers to this call's local matrix and clip, so a visitor must not keep it.
  visit(CanvasVisit{o, world, alpha, hits, inner});
  // Copy: a visitor never edits the tree, but a child list may be long-lived.
  const auto& kids = o->transform()->children();
  for (size_t i = 0; i < kids.size(); ++i) Visit(kids[i]->gameObject(), world, alpha, hits, inner, visit);
}

}  // namespace

void WalkCanvases(const std::function<void(const CanvasVisit&)>& visit) {
  std::vector<std::pair<int, GameObject*>> canvases;
  for (GameObject* root : World::Current().OrderedRoots()) {
    if (!root->activeSelf()) continue;
    if (auto* c = root->GetComponent<Canvas>(); c && c->enabled()) canvases.emplace_back(c->sortingOrder, root);
  }
  // The stable sort keeps root order between canvases of equal sortingOrder.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  CanvasClip none;
  for (auto& [order, root] : canvases) {
    root->GetComponent<Canvas>()->Fit();
    Visit(root, glm::mat4(1.0f), 1.0f, true, none, visit);
  }
}

}  // namespace platform
