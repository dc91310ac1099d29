#pragma once
// Fits an orthographic camera to screens taller than the layout was made for: the layout
// keeps its full width, and the top and bottom bars move out to the new screen edges. Runs
// once, when its object is created; a screen as wide as the design or wider changes nothing.
#include "platform/core/component.h"

namespace platform {
class Camera;
class GameObject;
}  // namespace platform

namespace hymnal {

class CameraScale : public platform::Component {
 public:
  float defaultAspect = 1080.0f / 1920.0f;    // width / height the layout was made for
  float cameraSize = 9.6f;                    // orthographic half-height made for it; world units
  platform::GameObject* topObject = nullptr;  // optional; moved up on taller screens
  platform::GameObject* botObject = nullptr;  // optional; moved down by the same amount
  platform::Camera* cam = nullptr;            // the camera's own object's camera when unset

  // The orthographic size that keeps the design width at the given aspect (width / height).
  static float FittedSize(float defaultAspect, float cameraSize, float aspect);

  void Awake() override;
  const char* TypeName() const override { return "CameraScale"; }
};

}  // namespace hymnal
