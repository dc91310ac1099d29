#pragma once
// The backend for tests, benchmarks and recording: a virtual clock that advances exactly
// 1 / target frame rate each frame, no window, no audio device. The mixer is pumped by the
// frame; its output can be written to a WAV file, or with every frame's picture to a video.
// Screenshots draw offscreen on demand.
#include "platform/backend/recorder/video_recorder.h"
#include "platform/engine/backend.h"

#include <memory>
#include <string>

namespace platform {

struct HeadlessOptions {
  glm::ivec2 screen{1080, 1920};
  // A .wav path: the mixed audio; a video path: every frame drawn, with its audio, the clock
  // stepping at record.fps when that is given. Empty: no recording.
  RecordSettings record;
  bool drawEveryFrame = false;
  int drawEvery = 0;     // > 0: draw every frame whose number is a multiple of it (a soak's renderer load)
  std::string fontPath;  // for texts in screenshots
};

std::unique_ptr<Backend> MakeHeadlessBackend(HeadlessOptions options = {});
// Frames a headless backend has drawn (pictures presented); 0 for any other backend.
long long HeadlessFramesDrawn(const Backend& backend);

}  // namespace platform
