#pragma once
// Draws a DrawList onto an SDL_Renderer through SDL's own geometry calls. The game draws with
// OffscreenRenderer (the window too); this path stays as the reference the render benchmark
// measures the rasteriser against.
#include "platform/backend/sdl/sdl_text.h"
#include "platform/render/draw_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlDraw {
 public:
  // fontPath: the font texts use (resource Fonts/DejaVuSans.ttf); the system DejaVu Sans if it
  // cannot be opened.
  SdlDraw(SDL_Renderer* renderer, const std::string& fontPath);
  ~SdlDraw();
  SdlDraw(const SdlDraw&) = delete;
  SdlDraw& operator=(const SdlDraw&) = delete;

  // Clears to list.clearColor and draws the items back to front (does not present).
  void Draw(const DrawList& list);

  size_t CachedTextures() const { return textures_.size(); }
  size_t CachedStrings() const { return text_.CachedStrings(); }

 private:
  struct CachedTexture {
    std::weak_ptr<const Texture> source;  // expired -> the SDL texture is freed
    SDL_Texture* texture = nullptr;       // null when the upload failed (logged once)
  };

  SDL_Texture* Upload(const std::shared_ptr<const Texture>& texture);
  void DrawSprite(const DrawItem& item);
  void DrawSolid(const DrawItem& item);
  void ApplyClip(const ClipRect& clip);
  void ReleaseDeadTextures();

  SDL_Renderer* renderer_;
  SdlText text_;
  std::unordered_map<uint64_t, CachedTexture> textures_;  // by Texture::id
  bool clipOn_ = false;
};

}  // namespace platform
