#pragma once
// A value between min and max, shown by a fill rect and a handle; dragging sets it.
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

#include <functional>
#include <vector>

namespace platform {

class Transform;

class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool interactable = true;
  bool wholeNumbers = false;
  Transform* fillRect = nullptr;    // stretched from the left to the value
  Transform* handleRect = nullptr;  // placed at the value
  std::vector<std::function<void(float)>> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;

  void Update() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent&) override {}
  std::string DumpState() const override;
  const char* TypeName() const override { return "Slider"; }

 private:
  void SetFromPointer(glm::vec2 position);
  void Layout();
  float value_ = 0.0f;
};

}  // namespace platform
