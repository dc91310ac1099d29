#pragma once
// Draws a DrawList into memory with the game's own rasteriser (threads over bands of rows,
// texts through SDL2_ttf): no window, no display, no video subsystem. The window shows these
// pixels too, and the headless backend's screenshots and recordings are made of them. No SDL
// types here, so any backend may include it.
#include "platform/render/draw_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class OffscreenRenderer {
 public:
  // fontPath: the .ttf texts use (resource Fonts/DejaVuSans.ttf); the system DejaVu Sans if
  // it cannot be opened. threads <= 0: the rasteriser's default (HYMNAL_RASTER_THREADS, else
  // the hardware's, at most 8).
  explicit OffscreenRenderer(std::string fontPath = {}, int threads = 0);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // Draws list at list.width x list.height and writes it as a PNG. False, with the reason in
  // *error (or logged when error is null), if the size is unusable or the file cannot be written.
  bool RenderToPng(const DrawList& list, const std::string& path, std::string* error);
  // Draws list and returns its pixels: straight RGBA8, rows top to bottom, width * height * 4
  // bytes. False (and rgba emptied) if the size is unusable. Pictures are read in place; what is
  // learnt of one (opaque, clear runs) is kept while its buffer of pixels stays the same, so a
  // picture changed in place after it was drawn needs a new buffer (or a new Texture).
  bool RenderToPixels(const DrawList& list, std::vector<uint8_t>& rgba);

  size_t CachedTextures() const;
  size_t CachedStrings() const;

  // Largest width or height drawn, in pixels.
  static constexpr int MAX_SIZE = 8192;

 private:
  struct Impl;
  bool CheckSize(int width, int height, std::string* error) const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
