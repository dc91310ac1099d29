// A draw list turned into rasteriser quads: clip rects to whole pixels, pictures checked once
// and read in place, texts laid out into coverage quads.
#include "platform/backend/sdl/offscreen_renderer.h"

#include "platform/backend/sdl/text_raster.h"
#include "platform/render/image_io.h"
#include "platform/render/raster.h"
#include "platform/util/log.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform {
namespace {

bool Finite(const glm::vec2 (&corners)[4]) {
  for (const glm::vec2& p : corners) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

int Round(float v) { return static_cast<int>(std::lround(std::clamp(v, -1e8f, 1e8f))); }

}  // namespace

// Holds what lasts between frames: the rasteriser, the text cache and what was learnt of each
// picture. A frame runs Build, then Rasterizer::Draw over quads, then EndFrame. The quads point
// into textures, so entries in use must stay put until Draw has returned.
struct OffscreenRenderer::Impl {
  struct CachedTexture {
    std::weak_ptr<const Texture> source;          // expired -> the entry goes
    RasterSource raster;                          // no pixels when the picture is broken (logged once)
    std::vector<uint64_t> clearRuns, opaqueRuns;  // raster.clearRuns, raster.opaqueRuns
    const uint8_t* data = nullptr;                // the picture's pixels when the entry was made
    size_t bytes = 0;
  };

  Rasterizer rasterizer;
  TextRaster text;
  // An unordered_map keeps its elements in place when it grows, so RasterSource pointers already
  // stored in quads survive the insertion of further pictures.
  std::unordered_map<uint64_t, CachedTexture> textures;  // by Texture::id
  std::vector<RasterQuad> quads;

  Impl(std::string fontPath, int threads) : rasterizer(threads), text(std::move(fontPath)) {}

  // Returns the cached description of a picture, scanning its alpha only on first sight or after
  // its buffer changed. Null means the picture cannot be drawn. The pointer belongs to the map
  // entry.
  const RasterSource* Source(const std::shared_ptr<const Texture>& texture) {
    auto it = textures.find(texture->id);
    if (it != textures.end()) {
      // A copy of a Texture keeps its id; only the picture the entry was made from counts.
      // Pixels replaced since (a new buffer or size) are looked at afresh.
      const CachedTexture& e = it->second;
      // Comparing the locked pointer, not just the id, tells a copy from the original. Data
      // address and byte count then reveal a replaced buffer, but not bytes edited in place.
      if (e.source.lock() == texture && e.data == texture->rgba.data() && e.bytes == texture->rgba.size())
        return e.raster.pixels ? &e.raster : nullptr;
      textures.erase(it);
    }
    CachedTexture entry;
    entry.source = texture;
    entry.data = texture->rgba.data();
    entry.bytes = texture->rgba.size();
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge unsigned
    // numbers. A 4x3 picture must have 48 bytes.
    const size_t expected =
        static_cast<size_t>(std::max(texture->width, 0)) * static_cast<size_t>(std::max(texture->height, 0)) * 4;
    // A broken picture still gets an entry, without pixels, so later frames find it and skip the
    // picture without logging again.
    if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != expected) {
      Log::Error("render", "{}: {}x{} picture with {} bytes of pixels, not drawn", texture->path, texture->width,
                 texture->height, texture->rgba.size());
    } else {
      entry.raster = {texture->rgba.data(), texture->width, texture->height, RasterSource::Format::Rgba};
      int words = 0;
      bool opaque = true;
      // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on; the scan stops at the first
      // one that is not 255.
      for (size_t i = 3; i < texture->rgba.size() && opaque; i += 4) opaque = texture->rgba[i] == 255;
      entry.raster.opaque = opaque;
      // A fully opaque picture has no pixel of alpha 0, so this scan is skipped for it.
      if (!opaque) entry.clearRuns = AlphaRuns(texture->rgba.data(), texture->width, texture->height, 0, &words);
      entry.opaqueRuns = AlphaRuns(texture->rgba.data(), texture->width, texture->height, 255, &words);
      entry.raster.runWords = words;
    }
    auto& stored = textures.emplace(texture->id, std::move(entry)).first->second;
    // The run pointers are set only once the vectors sit in the map, so they point at storage the
    // entry itself owns.
    if (!stored.clearRuns.empty()) stored.raster.clearRuns = stored.clearRuns.data();
    if (!stored.opaqueRuns.empty()) stored.raster.opaqueRuns = stored.opaqueRuns.data();
    return stored.raster.pixels ? &stored.raster : nullptr;
  }

  // Rebuilds quads from the list, keeping the order of its items. An item that cannot show is
  // skipped without stopping the rest.
  void Build(const DrawList& list) {
    quads.clear();
    for (const DrawItem& item : list.items) {
      // Written as a negated comparison so that a NaN alpha is skipped too.
      if (!(item.color.a > 0.0f) || !Finite(item.corners)) continue;
      RasterClip clip;
      if (item.clip.enabled) {
        // An enabled clip with no area hides the item altogether; NaN sizes fail this test as
        // well.
        if (!(item.clip.w > 0.0f && item.clip.h > 0.0f)) continue;
        // Whole pixels that the rect covers at least half of.
        clip = {true, Round(item.clip.x), Round(item.clip.y), Round(item.clip.x + item.clip.w),
                Round(item.clip.y + item.clip.h)};
      }
      switch (item.kind) {
        case DrawItem::Kind::Sprite: {
          if (!item.texture) break;
          const RasterSource* source = Source(item.texture);
          if (!source) break;
          RasterQuad q;
          for (int i = 0; i < 4; ++i) q.corners[i] = item.corners[i];
          q.source = source;
          q.srcX = item.srcX;
          q.srcY = item.srcY;
          q.srcW = item.srcW;
          q.srcH = item.srcH;
          q.color = item.color;
          q.clip = clip;
          quads.push_back(q);
          break;
        }
        case DrawItem::Kind::Solid: {
          RasterQuad q;
          for (int i = 0; i < 4; ++i) q.corners[i] = item.corners[i];
          q.color = item.color;
          q.clip = clip;
          quads.push_back(q);
          break;
        }
        case DrawItem::Kind::Text: text.AddQuads(item, clip, quads); break;
      }
    }
  }

  // Runs after Draw, because erasing an entry frees the RasterSource that quads may point to.
  // Entries hold weak pointers, so the cache never keeps a picture alive by itself.
  void EndFrame() {
    text.EndFrame();
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.source.expired()) {
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

OffscreenRenderer::OffscreenRenderer(std::string fontPath, int threads)
    : impl_(std::make_unique<Impl>(std::move(fontPath), threads)) {}

// Defaulted here, where Impl is a complete type, as unique_ptr needs that to delete it.
OffscreenRenderer::~OffscreenRenderer() = default;

// Accepts 1 to MAX_SIZE on both axes. The reason goes either to *error or to the log, not to both.
bool OffscreenRenderer::CheckSize(int width, int height, std::string* error) const {
  if (width > 0 && height > 0 && width <= MAX_SIZE && height <= MAX_SIZE) return true;
  const std::string message = "cannot draw offscreen at " + std::to_string(width) + "x" + std::to_string(height);
  if (error)
    *error = message;
  else
    Log::Error("render", "{}", message);
  return false;
}

bool OffscreenRenderer::RenderToPixels(const DrawList& list, std::vector<uint8_t>& rgba) {
  if (!CheckSize(list.width, list.height, nullptr)) {
    rgba.clear();
    return false;
  }
  rgba.resize(static_cast<size_t>(list.width) * static_cast<size_t>(list.height) * 4);
  impl_->Build(list);
  impl_->rasterizer.Draw(list.width, list.height, list.clearColor, impl_->quads, rgba.data());
  impl_->EndFrame();
  return true;
}

bool OffscreenRenderer::RenderToPng(const DrawList& list, const std::string& path, std::string* error) {
  // Checked here first so that the reason reaches the caller's error; RenderToPixels passes null
  // and would only log it.
  if (!CheckSize(list.width, list.height, error)) return false;
  std::vector<uint8_t> rgba;
  if (!RenderToPixels(list, rgba)) {
    if (error) *error = "cannot draw offscreen";
    return false;
  }
  return WritePng(path, list.width, list.height, rgba, error);
}

size_t OffscreenRenderer::CachedTextures() const { return impl_->textures.size(); }

size_t OffscreenRenderer::CachedStrings() const { return impl_->text.CachedStrings(); }

}  // namespace platform
