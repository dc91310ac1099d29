#pragma once
// The claw crane's steering lever: dragged, it tilts within maxAngle of upright; released, it
// snaps upright. Its tilt is the machine's input.
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

#include <glm/glm.hpp>

namespace hymnal::PrizeBooth {

class Lever : public platform::Component, public platform::DragHandler {
 public:
  float rotationScaler = 0.2f;  // degrees of tilt per canvas pixel of drag
  float maxAngle = 20.0f;       // degrees

  // x sideways, y depth; about -1 to 1 each, (0, 0) upright.
  glm::vec2 Input() const;

  void OnBeginDrag(const platform::PointerEvent&) override {}
  void OnDrag(const platform::PointerEvent& e) override;
  void OnEndDrag(const platform::PointerEvent& e) override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "Lever"; }
};

}  // namespace hymnal::PrizeBooth
