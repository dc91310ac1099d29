#pragma once
// The backend for tests, benchmarks and recording: a virtual clock that advances exactly
// 1 / target frame rate each frame, no window, no audio device. The mixer is pumped by the
// frame; its output can be written to a WAV file. Screenshots draw offscreen on demand.
#include "platform/engine/backend.h"

#include <memory>
#include <string>

namespace platform {

struct HeadlessOptions {
  glm::ivec2 screen{1080, 1920};
  std::string recordPath;  // WAV file of the mixed audio; empty: discard it
  bool drawEveryFrame = false;
  std::string fontPath;  // for texts in screenshots
};

std::unique_ptr<Backend> MakeHeadlessBackend(HeadlessOptions options = {});

}  // namespace platform
