#pragma once
// A vertical list in a clipped viewport: children of `content` stack from the top with
// `spacing`; dragging scrolls, clamped to the content's height.
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

namespace platform {

class Transform;

class ScrollList : public Component, public DragHandler {
 public:
  Transform* content = nullptr;  // the moving rect, child of this object
  float spacing = 20.0f;         // canvas pixels between items
  float padding = 20.0f;         // canvas pixels above the first and below the last item
  bool autoLayout = true;        // stack the active children of content each frame

  // 0 = top, 1 = bottom.
  float normalizedPosition() const;
  void SetNormalizedPosition(float p);
  // Scrolls so that the child is inside the viewport.
  void ScrollTo(Transform* child);

  void LateLayout();
  void Update() override;
  void OnBeginDrag(const PointerEvent&) override {}
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent&) override {}
  std::string DumpState() const override;
  const char* TypeName() const override { return "ScrollList"; }

 private:
  float ContentHeight() const;
  float MaxScroll() const;
  float scroll_ = 0.0f;  // canvas pixels the content moved up
};

// Clips the drawing of its descendants to its own rect.
class RectMask : public Component {
 public:
  const char* TypeName() const override { return "RectMask"; }
};

}  // namespace platform
