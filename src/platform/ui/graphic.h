#pragma once
// Something drawn inside a canvas: images and texts. Graphics with raycastTarget receive
// pointer hits within their rect.
#include "platform/core/component.h"

#include <glm/glm.hpp>

namespace platform {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};      // tint and alpha
  bool raycastTarget = true;  // receives pointer hits

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
};

}  // namespace platform
