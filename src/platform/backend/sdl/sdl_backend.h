#pragma once
// The desktop backend: an SDL2 window, its renderer, the audio device and input events.
#include <memory>
#include <string>

#include "platform/core/backend.h"

namespace platform {

struct SdlOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::string fontPath;
};

// Opens the window and devices; returns null with *error set when no window can open.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options, std::string* error);

}  // namespace platform
