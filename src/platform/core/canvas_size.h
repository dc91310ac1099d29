#pragma once
// The size of the reference canvas for a screen: always 1080 canvas pixels wide; 1920 high, or
// taller on a screen whose height / width is above 16:9 (the 32-bit float 1.7777778), where it
// keeps the screen's shape (1080 / width * height). A screen without a size gets 1080 x 1920.
#include <glm/glm.hpp>

namespace platform {

inline constexpr float CANVAS_WIDTH = 1080.0f;
inline constexpr float CANVAS_MIN_HEIGHT = 1920.0f;

glm::vec2 CanvasSizeFor(glm::ivec2 screen);

}  // namespace platform
