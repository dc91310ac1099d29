// Text drawing through SDL2_ttf with a cache of rendered strings.
#include "platform/backend/sdl/sdl_text.h"

#include "platform/backend/sdl/text_place.h"
#include "platform/util/log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {
namespace {

// Draws text items straight onto an SDL renderer. Draw has PlaceText split an item into styled
// pieces, and Render turns each one into a texture or finds it in the cache, keyed by text, size,
// colour and bold. Fonts and strings are stamped with the same frame counter, which EndFrame
// advances after evicting, so it must run once per frame, after the drawing.
uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

// Bold takes bit 0, a 24-bit colour bits 1 to 24 and the size bits 33 up, so the three never
// overlap before they are mixed into the text's hash.
size_t SdlText::StringKeyHash::operator()(const StringKey& k) const {
  size_t h = std::hash<std::string>()(k.text);
  h ^= std::hash<uint64_t>()((static_cast<uint64_t>(k.pixelSize) << 33) ^ (static_cast<uint64_t>(k.rgb) << 1) ^
                             (k.bold ? 1u : 0u)) +
       0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

SdlText::SdlText(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fonts_(std::move(fontPath)) {}

// The textures belong to the renderer passed in, so it must still exist here.
SdlText::~SdlText() {
  for (auto& [key, entry] : strings_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
}

TTF_Font* SdlText::Font(int pixelSize, bool bold) { return fonts_.Font(pixelSize, bold, frame_); }

const SdlText::CachedString* SdlText::Render(const std::string& text, int pixelSize, uint32_t rgb, bool bold) {
  StringKey key{text, pixelSize, rgb, bold};
  auto it = strings_.find(key);
  if (it != strings_.end()) {
    it->second.lastFrame = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(pixelSize, bold);
  // A missing font is not cached, so the next draw asks for it again.
  if (!font) return nullptr;
  CachedString entry;
  entry.lastFrame = frame_;
  const SDL_Color color{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                        255};
  // A blank string renders to no surface; it is cached as empty all the same.
  if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), color)) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture) {
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    } else {
      // The entry is stored with a null texture, so the warning is not repeated each frame while
      // the string stays in use.
      Log::Warn("text", "cannot make a {}x{} texture for a text: {}", entry.width, entry.height, SDL_GetError());
    }
  }
  // Map nodes do not move on a rehash, so the pointer holds until EndFrame erases the entry.
  return &strings_.emplace(std::move(key), entry).first->second;
}

void SdlText::Draw(const DrawItem& item) {
  const FontFor font = [this](int px, bool bold) { return Font(px, bold); };
  PlaceText(item, MAX_PIXEL_SIZE, font, [&](const TextPiece& piece) {
    const uint8_t a = ToByte(piece.color.a);
    if (a == 0) return;
    const glm::vec4& c = piece.color;
    // Alpha stays out of the key and goes into the vertices: a fade reuses one texture, while a
    // colour change renders a new one.
    const uint32_t rgb = (uint32_t{ToByte(c.r)} << 16) | (uint32_t{ToByte(c.g)} << 8) | ToByte(c.b);
    const CachedString* s = Render(piece.segment->text, piece.pixelSize, rgb, piece.segment->style.bold);
    if (!s || !s->texture) return;
    const glm::vec2 p0 = piece.origin;
    const glm::vec2 dx = piece.ax * static_cast<float>(s->width);
    const glm::vec2 dy = piece.ay * static_cast<float>(s->height);
    const glm::vec2 quad[4] = {p0, p0 + dx, p0 + dx + dy, p0 + dy};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int n = 0; n < 4; ++n) {
      v[n].position = {quad[n].x, quad[n].y};
      v[n].color = {255, 255, 255, a};
      v[n].tex_coord = uv[n];
    }
    static const int INDICES[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, s->texture, v, 4, INDICES, 6);
  });
}

void SdlText::EndFrame() {
  for (auto it = strings_.begin(); it != strings_.end();) {
    // A string last drawn in frame 10 is freed at the end of frame 41, since 10 + 30 < 41.
    if (it->second.lastFrame + EVICT_AFTER_FRAMES < frame_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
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
