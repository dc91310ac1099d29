/*
 * Sizes the canvas from the screen's shape: 1440 x 3200 gives 1080 / 1440 * 3200 = 2400 high.
 */
#include "platform/core/canvas_size.h"

namespace platform {

glm::vec2 CanvasSizeFor(glm::ivec2 screen) {
  // Checked first, so the ratio below never divides by zero.
  if (screen.x <= 0 || screen.y <= 0) return {CANVAS_WIDTH, CANVAS_MIN_HEIGHT};
  const float width = static_cast<float>(screen.x);
  const float height = static_cast<float>(screen.y);
  if (height / width > 1.7777778f) return {CANVAS_WIDTH, CANVAS_WIDTH / width * height};
  return {CANVAS_WIDTH, CANVAS_MIN_HEIGHT};
}

}  // namespace platform
