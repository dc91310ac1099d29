// Text placement shared by the game's text quads and the reference SDL text path.
#include "platform/backend/sdl/text_place.h"

#include "platform/backend/sdl/rich_text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

// Lays out one text item and hands each styled piece to the callback. Wrapping and alignment are
// worked out in render pixels, the scale of the glyphs at the clamped font size, and the box's
// axes then carry positions to output pixels. Each piece points into a local list of lines, so the
// callback must not keep the segment pointer.
void PlaceText(const DrawItem& item, int maxPixelSize, const FontFor& font,
               const std::function<void(const TextPiece&)>& place) {
  if (item.text.empty() || !(item.color.a > 0.0f)) return;
  const float wantedPx = item.fontSize * item.scale;  // glyph size in output pixels
  // Written so that NaN is rejected too.
  if (!(wantedPx >= 1.0f)) return;
  const int px = std::clamp(static_cast<int>(std::lround(std::min(wantedPx, 1e6f))), 1, maxPixelSize);
  // A wanted size of 1000 with a limit of 512 gives k = 0.512, so a box 2000 wide wraps at 1024
  // render pixels.
  const float k = static_cast<float>(px) / wantedPx;  // render pixels per output pixel
  TTF_Font* base = font(px, item.bold);
  if (!base) return;

  const std::vector<TextRun> runs = ParseRichText(item.text, item.richText, item.bold);
  const float boxW = std::max(0.0f, item.box.x * item.scale * k);  // render pixels
  const float boxH = std::max(0.0f, item.box.y * item.scale * k);
  const MeasureText measure = [&](std::string_view s, bool bold) -> float {
    TTF_Font* f = font(px, bold);
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, hence the copy. A failed measurement counts as zero
    // width.
    if (!f || TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
  };
  const std::vector<LayoutLine> lines = LayoutText(runs, boxW, measure);
  if (lines.empty()) return;

  // Box axes in output pixels per render pixel, from the transformed corners.
  const glm::vec2 tl = item.corners[0];
  glm::vec2 ax = item.corners[1] - tl;
  glm::vec2 ay = item.corners[3] - tl;
  const float axLen = glm::length(ax);
  // A box without width still gives a direction: the edge's, or horizontal if its corners
  // coincide. Dividing by k undoes the size clamp.
  ax = boxW > 0.0f ? ax / boxW : (axLen > 0.0f ? ax / (axLen * k) : glm::vec2(1.0f / k, 0.0f));
  ay = boxH > 0.0f ? ay / boxH : glm::vec2(-ax.y, ax.x);
  const bool upright = std::abs(ax.y) < 1e-4f && std::abs(ay.x) < 1e-4f && ax.x > 0.0f && ay.y > 0.0f;

  const int lineSkip = TTF_FontLineSkip(base);
  const float totalH = static_cast<float>(lineSkip) * static_cast<float>(lines.size());
  const int row = static_cast<int>(item.align) / 3;  // 0 upper, 1 middle, 2 lower
  const int col = static_cast<int>(item.align) % 3;  // 0 left, 1 centre, 2 right
  // Text taller than the box gives a negative top when centred, spilling equally above and below.
  const float top = row == 0 ? 0.0f : row == 1 ? (boxH - totalH) * 0.5f : boxH - totalH;

  for (size_t i = 0; i < lines.size(); ++i) {
    const LayoutLine& line = lines[i];
    const float left = col == 0 ? 0.0f : col == 1 ? (boxW - line.width) * 0.5f : boxW - line.width;
    const float y = top + static_cast<float>(lineSkip) * static_cast<float>(i);
    for (const LayoutSegment& seg : line.segments) {
      TextPiece piece;
      piece.segment = &seg;
      piece.color = seg.style.hasColor ? seg.style.color : item.color;
      // A run's own alpha multiplies the item's: 0.5 and 0.5 give 0.25.
      piece.color.a = item.color.a * (seg.style.hasColor ? seg.style.color.a : 1.0f);
      piece.origin = tl + ax * (left + seg.x) + ay * y;
      if (upright) piece.origin = glm::round(piece.origin);
      piece.ax = ax;
      piece.ay = ay;
      piece.pixelSize = px;
      place(piece);
    }
  }
}

}  // namespace platform
