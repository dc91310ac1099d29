#pragma once
// A root that lays out UI in canvas pixels: 1080 wide, 1920 high or taller (the screen's
// shape decides), centred on the screen. Canvases draw after the world, by sortingOrder.
#include "platform/core/component.h"

namespace platform {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  void Awake() override;
  void Update() override;  // follows the screen size
  const char* TypeName() const override { return "Canvas"; }
  // Fits the canvas rect to the current canvas size.
  void Fit();
};

}  // namespace platform
