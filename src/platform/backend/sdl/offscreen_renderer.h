#pragma once
// Draws a DrawList without a window or a display, with the same draw code as the window
// (SDL's software renderer on a memory surface). The headless backend's screenshots and
// recordings go through it. No SDL types here, so any backend may include it.
#include "platform/render/draw_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class OffscreenRenderer {
 public:
  // fontPath: the .ttf texts use (resource Fonts/DejaVuSans.ttf); the system DejaVu Sans if
  // it cannot be opened.
  explicit OffscreenRenderer(std::string fontPath = {});
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // Draws list at list.width x list.height and writes it as a PNG. False, with the reason in
  // *error (or logged when error is null), if the size is unusable or the file cannot be written.
  bool RenderToPng(const DrawList& list, const std::string& path, std::string* error);
  // Draws list and returns its pixels: straight RGBA8, rows top to bottom, width * height * 4
  // bytes. False (and rgba emptied) if the size is unusable.
  bool RenderToPixels(const DrawList& list, std::vector<uint8_t>& rgba);

  // Largest width or height drawn, in pixels.
  static constexpr int MAX_SIZE = 8192;

 private:
  struct Impl;
  bool Prepare(int width, int height, std::string* error);
  std::unique_ptr<Impl> impl_;
  std::string fontPath_;
};

}  // namespace platform
