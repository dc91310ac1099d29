// Sprites and solids as textured triangles, clip rects, and the texture cache.
#include "platform/backend/sdl/sdl_draw.h"

#include "platform/util/log.h"

#include <SDL.h>

#include <cmath>

namespace platform {
namespace {

// Two triangles that share the diagonal from corner 0 to corner 2. Corners therefore have to run
// around the quad in order; swapping two of them would fold the shape.
constexpr int QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};

// Clamps before converting, since casting a value outside 0 to 255 would wrap it. Rounds to
// nearest: 0.5 becomes 127.5 and then 128.
uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

SDL_Color ToColor(const glm::vec4& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// One infinite or NaN coordinate rejects the whole quad, so Draw never hands such vertices to
// SDL's geometry call.
bool Finite(const glm::vec2 (&corners)[4]) {
  for (const glm::vec2& p : corners) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

}  // namespace

SdlDraw::SdlDraw(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer), text_(renderer, fontPath) {}

// The renderer is borrowed and must still exist here: SDL frees a renderer's textures along with
// it, so destroying them afterwards would touch freed memory.
SdlDraw::~SdlDraw() {
  for (auto& [id, entry] : textures_) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  }
}

// Returns the SDL copy of a picture, made on first use and then found by id, or null when it
// cannot be drawn. The cache owns the result, so callers must not destroy it.
SDL_Texture* SdlDraw::Upload(const std::shared_ptr<const Texture>& texture) {
  auto it = textures_.find(texture->id);
  if (it != textures_.end()) {
    // A copy of a Texture keeps its id; only the picture the entry was made from counts.
    if (it->second.source.lock() == texture) return it->second.texture;
    // The entry was made from another Texture object, perhaps one already gone. It has to be
    // erased, not just freed, because the emplace at the end does not replace an existing key.
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
  }
  CachedTexture entry;
  entry.source = texture;
  // Four bytes per pixel with no row padding: 2x3 needs 24. The max keeps a negative side from
  // turning into a huge size_t. A shorter buffer must not get through, as SDL_UpdateTexture would
  // read past its end.
  const size_t expected =
      static_cast<size_t>(std::max(texture->width, 0)) * static_cast<size_t>(std::max(texture->height, 0)) * 4;
  if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != expected) {
    Log::Error("render", "{}: {}x{} picture with {} bytes of pixels, not drawn", texture->path, texture->width,
               texture->height, texture->rgba.size());
  } else {
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width,
                                      texture->height);
    if (!entry.texture) {
      Log::Error("render", "{}: cannot make a {}x{} texture: {}", texture->path, texture->width, texture->height,
                 SDL_GetError());
    } else {
      SDL_UpdateTexture(entry.texture, nullptr, texture->rgba.data(), texture->width * 4);
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
  }
  // A failed entry is stored too, with a null texture, so the same picture is not tried and logged
  // again on each draw.
  return textures_.emplace(texture->id, entry).first->second.texture;
}

// clipOn_ remembers whether a clip is set on the renderer, so a run of unclipped items costs no
// SDL calls.
void SdlDraw::ApplyClip(const ClipRect& clip) {
  if (!clip.enabled) {
    if (clipOn_) SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    return;
  }
  // Whole pixels that the rect covers at least half of.
  const int x0 = static_cast<int>(std::lround(clip.x));
  // The edges are rounded, not the width. With x 10.4 and w 5.2 the edges are 10 and 16, and a
  // neighbour starting at 15.6 also begins at 16, leaving no gap or overlap.
  const int y0 = static_cast<int>(std::lround(clip.y));
  const int x1 = static_cast<int>(std::lround(clip.x + clip.w));
  const int y1 = static_cast<int>(std::lround(clip.y + clip.h));
  const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer_, &rect);
  clipOn_ = true;
}

void SdlDraw::DrawSprite(const DrawItem& item) {
  if (!item.texture) return;
  SDL_Texture* tex = Upload(item.texture);
  if (!tex) return;
  const Texture& t = *item.texture;
  // An empty source rect means the whole picture. Otherwise texels become fractions: srcX 32 and
  // srcW 16 in a 64 wide picture give 0.5 to 0.75. The divisions cannot be by zero, as Upload
  // returns null for a picture without size.
  const bool whole = item.srcW <= 0 || item.srcH <= 0;
  const float u0 = whole ? 0.0f : static_cast<float>(item.srcX) / static_cast<float>(t.width);
  const float v0 = whole ? 0.0f : static_cast<float>(item.srcY) / static_cast<float>(t.height);
  const float u1 = whole ? 1.0f : static_cast<float>(item.srcX + item.srcW) / static_cast<float>(t.width);
  const float v1 = whole ? 1.0f : static_cast<float>(item.srcY + item.srcH) / static_cast<float>(t.height);
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  const SDL_Color color = ToColor(item.color);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = {item.corners[i].x, item.corners[i].y};
    v[i].color = color;
    v[i].tex_coord = uv[i];
  }
  SDL_RenderGeometry(renderer_, tex, v, 4, QUAD_INDICES, 6);
}

void SdlDraw::DrawSolid(const DrawItem& item) {
  const SDL_Color color = ToColor(item.color);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = {item.corners[i].x, item.corners[i].y};
    v[i].color = color;
    v[i].tex_coord = {0, 0};
  }
  SDL_RenderGeometry(renderer_, nullptr, v, 4, QUAD_INDICES, 6);
}

void SdlDraw::Draw(const DrawList& list) {
  // Brings SDL's clip and clipOn_ into step. ApplyClip makes no call while clipOn_ is false, so a
  // clip left on the renderer would otherwise cut the first unclipped items.
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  const SDL_Color clear = ToColor(list.clearColor);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  // Solids are untextured geometry, which takes the draw blend mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const DrawItem& item : list.items) {
    // Written as negated comparisons so that a NaN alpha, or a NaN clip size on the next line,
    // also skips the item.
    if (!(item.color.a > 0.0f) || !Finite(item.corners)) continue;
    if (item.clip.enabled && !(item.clip.w > 0.0f && item.clip.h > 0.0f)) continue;
    ApplyClip(item.clip);
    switch (item.kind) {
      case DrawItem::Kind::Sprite: DrawSprite(item); break;
      case DrawItem::Kind::Solid: DrawSolid(item); break;
      case DrawItem::Kind::Text: text_.Draw(item); break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipOn_ = false;
  text_.EndFrame();
  ReleaseDeadTextures();
}

// The cache holds only weak references, so it never keeps a picture alive; this sweep after each
// list frees the SDL copies whose pictures have gone. erase returns the next iterator, hence the
// increment only in the other branch.
void SdlDraw::ReleaseDeadTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
