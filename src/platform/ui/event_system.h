#pragma once
// Routes pointer input to UI objects: down, up and click to the topmost graphic under the
// pointer whose groups let hits through (bubbling up to the nearest handler), drags to the
// nearest drag handler once the pointer moved far enough.
#include "platform/core/object.h"

#include <glm/glm.hpp>

namespace platform {

class GameObject;

class EventSystem {
 public:
  static constexpr float DRAG_THRESHOLD = 12.0f;  // canvas pixels

  void PointerDown(glm::vec2 position);
  void PointerMove(glm::vec2 position);
  void PointerUp(glm::vec2 position);
  // Topmost graphic that takes hits at the position (canvas pixels), or null.
  GameObject* Raycast(glm::vec2 position) const;
  bool pointerIsDown() const { return down_; }

 private:
  bool down_ = false;
  bool dragging_ = false;
  bool clickEligible_ = false;
  glm::vec2 pressPosition_{0.0f};
  glm::vec2 lastPosition_{0.0f};
  Handle<GameObject> pressed_;
  Handle<GameObject> clickTarget_;
  Handle<GameObject> dragTarget_;
};

}  // namespace platform
