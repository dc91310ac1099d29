#pragma once
// What one frame draws, in output pixels (origin top-left, y down), back to front.
// The scene walk builds it; a renderer (window or offscreen) draws it.
#include "platform/render/texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class TextAlign { UpperLeft, Upper, UpperRight, Left, Center, Right, LowerLeft, Lower, LowerRight };

struct ClipRect {
  bool enabled = false;
  float x = 0, y = 0, w = 0, h = 0;  // output pixels
};

struct DrawItem {
  enum class Kind { Sprite, Solid, Text };
  Kind kind = Kind::Sprite;
  // Corners of the quad in output pixels: top-left, top-right, bottom-right, bottom-left of the
  // sprite rect (or text box) after every transform.
  glm::vec2 corners[4];
  glm::vec4 color{1.0f};  // tint and alpha (group alphas multiplied in)
  ClipRect clip;
  // Sprite: the picture and the source rect in it.
  std::shared_ptr<const Texture> texture;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  // Text: the string (may hold <color=...> tags), font size in canvas pixels, the box size in
  // canvas pixels, and canvas-to-output scale (to render glyphs at output resolution).
  std::string text;
  float fontSize = 32.0f;
  glm::vec2 box{0.0f};
  float scale = 1.0f;
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool richText = true;
};

struct DrawList {
  int width = 0, height = 0;         // output size in pixels
  glm::vec4 clearColor{0, 0, 0, 1};  // letterbox bars and background
  std::vector<DrawItem> items;
};

}  // namespace platform
