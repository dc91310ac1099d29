// Text quads through SDL2_ttf with a cache of rendered strings.
#include "platform/backend/sdl/text_raster.h"

#include "platform/backend/sdl/rich_text.h"
#include "platform/backend/sdl/text_layout.h"
#include "platform/util/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {
namespace {

constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool CanOpen(const std::string& path) {
  if (path.empty()) return false;
  TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
  if (!probe) return false;
  TTF_CloseFont(probe);
  return true;
}

}  // namespace

size_t TextRaster::StringKeyHash::operator()(const StringKey& k) const {
  size_t h = std::hash<std::string>()(k.text);
  h ^= std::hash<uint64_t>()((static_cast<uint64_t>(k.pixelSize) << 1) ^ (k.bold ? 1u : 0u)) +
       0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

TextRaster::TextRaster(std::string fontPath) {
  if (TTF_Init() != 0) {
    Log::Error("text", "cannot start SDL_ttf: {}", TTF_GetError());
    return;
  }
  ttfReady_ = true;
  if (CanOpen(fontPath)) {
    fontPath_ = std::move(fontPath);
  } else {
    if (!fontPath.empty()) Log::Warn("text", "{}: cannot open the font, using {}", fontPath, SYSTEM_FONT);
    fontPath_ = SYSTEM_FONT;
  }
}

TextRaster::~TextRaster() {
  for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextRaster::Font(int pixelSize, bool bold) {
  if (!ttfReady_ || fontFailed_) return nullptr;
  auto it = fonts_.find({pixelSize, bold});
  if (it != fonts_.end()) {
    it->second.lastFrame = frame_;
    return it->second.font;
  }
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!font) {
    Log::Error("text", "{}: cannot open the font: {}", fontPath_, TTF_GetError());
    fontFailed_ = true;
    return nullptr;
  }
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_[{pixelSize, bold}] = {font, frame_};
  return font;
}

const TextRaster::CachedString* TextRaster::Render(const std::string& text, int pixelSize, bool bold) {
  StringKey key{text, pixelSize, bold};
  auto it = strings_.find(key);
  if (it != strings_.end()) {
    it->second.lastFrame = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  CachedString entry;
  entry.lastFrame = frame_;
  // Rendered in white: the blended glyphs' alpha is their coverage. A blank string renders to
  // no surface; it is cached as empty all the same.
  if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb && argb->w > 0 && argb->h > 0) {
      entry.coverage.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
      SDL_LockSurface(argb);
      for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch));
        uint8_t* out = entry.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w);
        for (int x = 0; x < argb->w; ++x) out[x] = static_cast<uint8_t>(row[x] >> 24);
      }
      SDL_UnlockSurface(argb);
      entry.source.width = argb->w;
      entry.source.height = argb->h;
      entry.source.format = RasterSource::Format::Coverage;
    }
    if (argb && argb != surface) SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
  }
  auto& stored = strings_.emplace(std::move(key), std::move(entry)).first->second;
  if (!stored.coverage.empty()) stored.source.pixels = stored.coverage.data();
  return &stored;
}

void TextRaster::AddQuads(const DrawItem& item, const RasterClip& clip, std::vector<RasterQuad>& out) {
  if (item.text.empty() || !(item.color.a > 0.0f)) return;
  const float wantedPx = item.fontSize * item.scale;  // glyph size in output pixels
  if (!(wantedPx >= 1.0f)) return;
  const int px = std::clamp(static_cast<int>(std::lround(std::min(wantedPx, 1e6f))), 1, MAX_PIXEL_SIZE);
  const float k = static_cast<float>(px) / wantedPx;  // render pixels per output pixel
  TTF_Font* font = Font(px, item.bold);
  if (!font) return;

  const std::vector<TextRun> runs = ParseRichText(item.text, item.richText, item.bold);
  const float boxW = std::max(0.0f, item.box.x * item.scale * k);  // render pixels
  const float boxH = std::max(0.0f, item.box.y * item.scale * k);
  const MeasureText measure = [&](std::string_view s, bool bold) -> float {
    TTF_Font* f = Font(px, bold);
    int w = 0, h = 0;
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
  ax = boxW > 0.0f ? ax / boxW : (axLen > 0.0f ? ax / (axLen * k) : glm::vec2(1.0f / k, 0.0f));
  ay = boxH > 0.0f ? ay / boxH : glm::vec2(-ax.y, ax.x);
  const bool upright = std::abs(ax.y) < 1e-4f && std::abs(ay.x) < 1e-4f && ax.x > 0.0f && ay.y > 0.0f;

  const int lineSkip = TTF_FontLineSkip(font);
  const float totalH = static_cast<float>(lineSkip) * static_cast<float>(lines.size());
  const int row = static_cast<int>(item.align) / 3;  // 0 upper, 1 middle, 2 lower
  const int col = static_cast<int>(item.align) % 3;  // 0 left, 1 centre, 2 right
  const float top = row == 0 ? 0.0f : row == 1 ? (boxH - totalH) * 0.5f : boxH - totalH;

  for (size_t i = 0; i < lines.size(); ++i) {
    const LayoutLine& line = lines[i];
    const float left = col == 0 ? 0.0f : col == 1 ? (boxW - line.width) * 0.5f : boxW - line.width;
    const float y = top + static_cast<float>(lineSkip) * static_cast<float>(i);
    for (const LayoutSegment& seg : line.segments) {
      glm::vec4 c = seg.style.hasColor ? seg.style.color : item.color;
      c.a = item.color.a * (seg.style.hasColor ? seg.style.color.a : 1.0f);
      if (!(c.a > 0.5f / 255.0f)) continue;
      const CachedString* s = Render(seg.text, px, seg.style.bold);
      if (!s || !s->source.pixels) continue;
      glm::vec2 p0 = tl + ax * (left + seg.x) + ay * y;
      if (upright) p0 = glm::round(p0);  // whole pixels keep upright glyphs sharp
      const glm::vec2 dx = ax * static_cast<float>(s->source.width);
      const glm::vec2 dy = ay * static_cast<float>(s->source.height);
      RasterQuad q;
      q.corners[0] = p0;
      q.corners[1] = p0 + dx;
      q.corners[2] = p0 + dx + dy;
      q.corners[3] = p0 + dy;
      q.source = &s->source;
      q.color = c;
      q.clip = clip;
      out.push_back(q);
    }
  }
}

void TextRaster::EndFrame() {
  for (auto it = strings_.begin(); it != strings_.end();) {
    if (it->second.lastFrame + EVICT_AFTER_FRAMES < frame_) {
      it = strings_.erase(it);
    } else {
      ++it;
    }
  }
  // Fonts of sizes no longer used (after a window resize) go too, more slowly.
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    if (it->second.lastFrame + EVICT_AFTER_FRAMES * 20 < frame_) {
      TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace platform
