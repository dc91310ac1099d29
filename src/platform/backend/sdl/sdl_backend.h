#pragma once
// The desktop backend: an SDL2 window, its renderer, the audio device and input events.
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/recorder/video_recorder.h"
#include "platform/engine/backend.h"

namespace platform {

struct SdlOptions {
  int width = 540;  // window size in screen points (portrait by default)
  int height = 960;
  bool fullscreen = false;
  std::string fontPath;
  int audioBufferFrames = 256;  // asked of the device; it may grant another size (logged)
  // Sees every audio buffer the device takes, with the backend's real time at the start of its
  // callback; runs on the audio thread. For latency measurement; empty in the game.
  std::function<void(const float* samples, int frames, double when)> audioTap;
  // A video path: what the window shows (read back before each present) and what the device
  // plays, at a fixed rate on the real clock. Empty: no recording.
  RecordSettings record;
};

// Opens the window and devices; returns null with *error set when no window can open.
std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options, std::string* error);

}  // namespace platform
