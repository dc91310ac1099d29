#pragma once
// Pointer events reach the topmost graphic under the pointer whose groups let hits through,
// then bubble up to the nearest object with a handler of that kind.
#include <glm/glm.hpp>

namespace platform {

struct PointerEvent {
  glm::vec2 position{0.0f};  // canvas pixels, centre origin, y up
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};  // since the previous drag event
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& e) = 0;
  virtual void OnDrag(const PointerEvent& e) = 0;
  virtual void OnEndDrag(const PointerEvent& e) = 0;
};

}  // namespace platform
