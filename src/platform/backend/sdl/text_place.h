#pragma once
// Where the styled pieces of a text item go: glyph size in output pixels, rich-text runs,
// wrapping and alignment in the item's box, along the box's transformed axes. Both text paths
// (TextRaster for the game, SdlText for the benchmark's reference) draw what this places.
#include "platform/backend/sdl/text_layout.h"
#include "platform/render/draw_list.h"

#include <functional>

typedef struct _TTF_Font TTF_Font;

namespace platform {

struct TextPiece {
  const LayoutSegment* segment = nullptr;    // its text and style
  glm::vec4 color{1.0f};                     // straight, the item's alpha multiplied in
  glm::vec2 origin{0.0f};                    // output pixels: where the rendered string's top-left goes
  glm::vec2 ax{1.0f, 0.0f}, ay{0.0f, 1.0f};  // output pixels per rendered pixel, along x and y
  int pixelSize = 0;                         // the size to render the string at
};

// The font of a pixel size, bold or not; null when there is none.
using FontFor = std::function<TTF_Font*(int pixelSize, bool bold)>;

// Calls place for every piece of the item's text, top line first. Upright texts get whole-pixel
// origins, which keeps their glyphs sharp.
void PlaceText(const DrawItem& item, int maxPixelSize, const FontFor& font,
               const std::function<void(const TextPiece&)>& place);

}  // namespace platform
