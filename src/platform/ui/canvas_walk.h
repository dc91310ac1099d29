#pragma once
// Visits the UI objects of every active canvas in draw order (canvases by sortingOrder, then
// hierarchy order), with the world matrix (canvas pixels), the group alpha and the mask clip.
#include <glm/glm.hpp>

#include <functional>

namespace platform {

class GameObject;

struct CanvasClip {
  bool enabled = false;
  glm::vec2 min{0.0f}, max{0.0f};  // canvas pixels, axis-aligned
  bool Contains(glm::vec2 p) const {
    return !enabled || (p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y);
  }
};

struct CanvasVisit {
  GameObject* object;
  const glm::mat4& world;
  float alpha;       // product of the enabled canvas groups above and on the object
  bool hitsAllowed;  // no group above blocks raycasts
  const CanvasClip& clip;
};

void WalkCanvases(const std::function<void(const CanvasVisit&)>& visit);

}  // namespace platform
