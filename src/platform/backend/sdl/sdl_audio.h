#pragma once
// The audio device: interleaved stereo float at the mixer's rate, the installed mixer rendered
// in the device's callback (RenderCurrentMixer, which is safe against the mixer going away). Opened at the end of
// the first frame, when the mixer is known. With no device (none present, or it went away and no other opens) the
// game runs silent: the frame renders its share of audio and drops it, so sources' clocks go on.
#include "platform/backend/sdl/real_clock.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class Mixer;

class SdlAudio {
 public:
  // Sees every buffer the callback fills, with the backend time the callback began; called on
  // the audio thread (benchmarks measure latency with it).
  using Tap = std::function<void(const float* samples, int frames, double when)>;

  SdlAudio(const RealClock& clock, int bufferFrames, Tap tap);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Game thread, at the end of each frame: publishes the frame's mixer commands to the
  // callback, or renders frameSeconds of audio and drops it when silent.
  void EndFrame(Mixer& mixer, double frameSeconds);
  // The device went away: close it; the next frame tries the default device once more.
  void DeviceLost(uint32_t deviceId);

  bool silent() const { return device_ == 0; }
  int grantedFrames() const { return grantedFrames_; }  // 0 until the device opens
  uint32_t deviceId() const { return device_; }

 private:
  static void Callback(void* user, uint8_t* stream, int bytes);
  void Open(int sampleRate);
  void Close();

  const RealClock& clock_;
  int askedFrames_;
  Tap tap_;
  bool subsystemUp_ = false;
  bool tried_ = false;
  uint32_t device_ = 0;
  int grantedFrames_ = 0;
  bool running_ = false;  // the device was unpaused
};

}  // namespace platform
