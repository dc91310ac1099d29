#pragma once
// Line breaking of styled text: explicit newlines and word wrap to a box width.
// Pure: widths come from a measuring function, so it runs (and is tested) without a font.
#include "platform/backend/sdl/rich_text.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LayoutSegment {
  std::string text;  // one style, no newline
  TextStyle style;
  float x = 0.0f;      // pixels from the start of the line
  float width = 0.0f;  // pixels
};

struct LayoutLine {
  std::vector<LayoutSegment> segments;
  float width = 0.0f;  // pixels, trailing spaces of a wrapped line excluded
};

// Width in pixels of text drawn in one style.
using MeasureText = std::function<float(std::string_view text, bool bold)>;

// Breaks runs into lines. maxWidth <= 0 wraps only at '\n'. A word wider than maxWidth on its
// own line is broken between characters. Spaces where a line wraps are dropped; spaces after an
// explicit newline are kept. An empty text gives no lines; "a\n" gives two.
std::vector<LayoutLine> LayoutText(const std::vector<TextRun>& runs, float maxWidth, const MeasureText& measure);

}  // namespace platform
