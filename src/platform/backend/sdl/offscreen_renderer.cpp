// SDL's software renderer on a memory surface: works with no display and no video subsystem.
#include "platform/backend/sdl/offscreen_renderer.h"

#include "platform/backend/sdl/sdl_draw.h"
#include "platform/render/image_io.h"
#include "platform/util/log.h"

#include <SDL.h>

#include <cstring>

namespace platform {

struct OffscreenRenderer::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlDraw> draw;

  ~Impl() {
    draw.reset();  // its textures belong to the renderer
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

OffscreenRenderer::OffscreenRenderer(std::string fontPath) : fontPath_(std::move(fontPath)) {}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::Prepare(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0 || width > MAX_SIZE || height > MAX_SIZE) {
    const std::string message = "cannot draw offscreen at " + std::to_string(width) + "x" + std::to_string(height);
    if (error)
      *error = message;
    else
      Log::Error("render", "{}", message);
    return false;
  }
  if (impl_ && impl_->surface->w == width && impl_->surface->h == height) return true;
  // A new size needs a new surface, and textures belong to one renderer: start afresh.
  impl_.reset();
  auto impl = std::make_unique<Impl>();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) {
    const std::string message = std::string("cannot make the offscreen renderer: ") + SDL_GetError();
    if (error)
      *error = message;
    else
      Log::Error("render", "{}", message);
    return false;
  }
  impl->draw = std::make_unique<SdlDraw>(impl->renderer, fontPath_);
  impl_ = std::move(impl);
  return true;
}

bool OffscreenRenderer::RenderToPixels(const DrawList& list, std::vector<uint8_t>& rgba) {
  rgba.clear();
  if (!Prepare(list.width, list.height, nullptr)) return false;
  impl_->draw->Draw(list);
  SDL_RenderFlush(impl_->renderer);
  SDL_Surface* s = impl_->surface;
  const size_t rowBytes = static_cast<size_t>(s->w) * 4;
  rgba.resize(rowBytes * static_cast<size_t>(s->h));
  SDL_LockSurface(s);
  const auto* src = static_cast<const uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y) {
    std::memcpy(rgba.data() + rowBytes * static_cast<size_t>(y),
                src + static_cast<size_t>(s->pitch) * static_cast<size_t>(y), rowBytes);
  }
  SDL_UnlockSurface(s);
  return true;
}

bool OffscreenRenderer::RenderToPng(const DrawList& list, const std::string& path, std::string* error) {
  if (!Prepare(list.width, list.height, error)) return false;
  std::vector<uint8_t> rgba;
  if (!RenderToPixels(list, rgba)) {
    if (error) *error = "cannot draw offscreen";
    return false;
  }
  return WritePng(path, list.width, list.height, rgba, error);
}

}  // namespace platform
