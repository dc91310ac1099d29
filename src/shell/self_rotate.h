#pragma once
// A constant spinner: turns its object about its own z axis by `radius` degrees on every
// physics step (0.02 s by default), so the speed follows the game clock.
#include "platform/core/component.h"

namespace hymnal {

class SelfRotate : public platform::Component {
 public:
  float radius = 1.0f;  // degrees per physics step; negative turns clockwise

  void FixedUpdate() override;
  const char* TypeName() const override { return "SelfRotate"; }
};

}  // namespace hymnal
