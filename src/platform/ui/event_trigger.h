#pragma once
// Callbacks for pointer down, up and click on an object (lane tap areas, custom buttons).
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

#include <functional>
#include <vector>

namespace platform {

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler {
 public:
  std::vector<std::function<void()>> onDown, onUp, onClick;

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  const char* TypeName() const override { return "EventTrigger"; }
};

}  // namespace platform
