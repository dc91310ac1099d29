#pragma once
// A sprite drawn in the world, through the camera. Its size in world units is its pixel size
// divided by the sprite's pixelsPerUnit.
#include "platform/core/component.h"
#include "platform/render/texture.h"

#include <glm/glm.hpp>

namespace platform {

class SpriteRenderer : public Component {
 public:
  SpritePtr sprite;
  glm::vec4 color{1.0f};
  int sortingOrder = 0;  // lower draws first
  bool flipX = false;

  std::string DumpState() const override;
  const char* TypeName() const override { return "SpriteRenderer"; }
};

}  // namespace platform
