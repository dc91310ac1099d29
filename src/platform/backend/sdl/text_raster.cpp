// Text quads through SDL2_ttf with a cache of rendered strings.
#include "platform/backend/sdl/text_raster.h"

#include "platform/backend/sdl/text_place.h"
#include "platform/util/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {
namespace {}  // namespace

// Turns text items into quads for a rasteriser, each pointing at a cached coverage mask. AddQuads
// has PlaceText split the item, and Render supplies the mask for each piece by text, size and
// bold. Colour is left out of the key and travels on the quad, so recolouring or fading reuses the
// mask. EndFrame evicts stale masks and fonts, then advances the frame counter that stamps them.
size_t TextRaster::StringKeyHash::operator()(const StringKey& k) const {
  size_t h = std::hash<std::string>()(k.text);
  h ^= std::hash<uint64_t>()((static_cast<uint64_t>(k.pixelSize) << 1) ^ (k.bold ? 1u : 0u)) +
       0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

TextRaster::TextRaster(std::string fontPath) : fonts_(std::move(fontPath)) {}

TextRaster::~TextRaster() = default;

TTF_Font* TextRaster::Font(int pixelSize, bool bold) { return fonts_.Font(pixelSize, bold, frame_); }

const TextRaster::CachedString* TextRaster::Render(const std::string& text, int pixelSize, bool bold) {
  StringKey key{text, pixelSize, bold};
  auto it = strings_.find(key);
  if (it != strings_.end()) {
    it->second.lastFrame = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(pixelSize, bold);
  // Nothing is cached without a font, so a later call tries again.
  if (!font) return nullptr;
  CachedString entry;
  entry.lastFrame = frame_;
  // Rendered in white: the blended glyphs' alpha is their coverage. A blank string renders to
  // no surface; it is cached as empty all the same.
  if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
    // The loop below reads alpha from the top byte of each 32-bit pixel, which holds only for
    // ARGB8888, so other formats are converted first.
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb && argb->w > 0 && argb->h > 0) {
      entry.coverage.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
      SDL_LockSurface(argb);
      for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, as a surface may pad them, while the mask is packed at
        // exactly one byte per pixel.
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
    // Without a conversion argb is the surface itself, and freeing both would free it twice.
    if (argb && argb != surface) SDL_FreeSurface(argb);
    SDL_FreeSurface(surface);
  }
  auto& stored = strings_.emplace(std::move(key), std::move(entry)).first->second;
  // Set only once the entry is stored, so it refers to the buffer the cache keeps. It stays null
  // for an empty mask, which AddQuads skips.
  if (!stored.coverage.empty()) stored.source.pixels = stored.coverage.data();
  return &stored;
}

void TextRaster::AddQuads(const DrawItem& item, const RasterClip& clip, std::vector<RasterQuad>& out) {
  const FontFor font = [this](int px, bool bold) { return Font(px, bold); };
  PlaceText(item, MAX_PIXEL_SIZE, font, [&](const TextPiece& piece) {
    // Half of one 8-bit step: alpha at or below this would round to zero, so nothing is rendered
    // or cached for it.
    if (!(piece.color.a > 0.5f / 255.0f)) return;
    const CachedString* s = Render(piece.segment->text, piece.pixelSize, piece.segment->style.bold);
    if (!s || !s->source.pixels) return;
    const glm::vec2 dx = piece.ax * static_cast<float>(s->source.width);
    const glm::vec2 dy = piece.ay * static_cast<float>(s->source.height);
    RasterQuad q;
    q.corners[0] = piece.origin;
    q.corners[1] = piece.origin + dx;
    q.corners[2] = piece.origin + dx + dy;
    q.corners[3] = piece.origin + dy;
    // The quad borrows the cache entry, so it must be used before that is erased. An entry used in
    // this frame survives this frame's EndFrame.
    q.source = &s->source;
    q.color = piece.color;
    q.clip = clip;
    out.push_back(q);
  });
}

void TextRaster::EndFrame() {
  for (auto it = strings_.begin(); it != strings_.end();) {
    // The counter has to move every frame for this to expire anything: a mask last used in frame 5
    // goes at the end of frame 36.
    if (it->second.lastFrame + EVICT_AFTER_FRAMES < frame_) {
      it = strings_.erase(it);
    } else {
      ++it;
    }
  }
  // Fonts of sizes no longer used (after a window resize) go too, more slowly.
  fonts_.Evict(frame_, EVICT_AFTER_FRAMES * 20);
  ++frame_;
}

}  // namespace platform
