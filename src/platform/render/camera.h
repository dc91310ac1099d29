#pragma once
// The orthographic camera that draws world sprites. orthographicSize is half the visible
// height in world units; the visible width follows the canvas aspect.
#include "platform/core/component.h"

#include <glm/glm.hpp>

namespace platform {

class Camera : public Component {
 public:
  float orthographicSize = 9.6f;  // world units; 9.6 shows 1920 canvas pixels at 100 px a unit
  glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

  static Camera* main();
  // Width over height of what the camera shows (the canvas).
  float aspect() const;

  void Awake() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "Camera"; }
};

}  // namespace platform
