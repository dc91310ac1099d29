#include "platform/backend/sdl/sdl_audio.h"

#include "platform/audio/mixer.h"
#include "platform/util/log.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

SdlAudio::SdlAudio(const RealClock& clock, int bufferFrames, Tap tap)
    : clock_(clock), askedFrames_(bufferFrames), tap_(std::move(tap)) {}

SdlAudio::~SdlAudio() {
  Close();
  if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* user, uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudio*>(user);
  const double when = self->clock_.Now();
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  float* out = reinterpret_cast<float*>(stream);
  RenderCurrentMixer(out, frames);
  if (self->tap_) self->tap_(out, frames, when);
}

void SdlAudio::Open(int sampleRate) {
  tried_ = true;
  if (!subsystemUp_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warn("audio", "no audio ({}); running silent", SDL_GetError());
      return;
    }
    subsystemUp_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(std::clamp(askedFrames_, 16, 8192));
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only the buffer size may differ; SDL converts rate, format and channels if the hardware
  // wants others, so the mixer always renders what it was built for.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) {
    Log::Warn("audio", "no audio device opens ({}); running silent", SDL_GetError());
    return;
  }
  grantedFrames_ = have.samples;
  Log::Info("audio", "{} device: {} Hz float stereo, {}-frame buffer ({:.1f} ms; asked for {})",
            SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", sampleRate, have.samples,
            1000.0 * have.samples / sampleRate, askedFrames_);
}

void SdlAudio::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  running_ = false;
}

void SdlAudio::EndFrame(Mixer& mixer, double frameSeconds) {
  if (!tried_) Open(mixer.sampleRate());
  if (device_ == 0) {
    mixer.Advance(frameSeconds);
    return;
  }
  mixer.CommitFrame();
  if (!running_) {
    SDL_PauseAudioDevice(device_, 0);
    running_ = true;
  }
}

void SdlAudio::DeviceLost(uint32_t deviceId) {
  if (device_ == 0 || deviceId != device_) return;
  Close();
  // The next frame opens whatever device is the default now; if none opens it runs silent.
  Log::Warn("audio", "the audio device went away");
  tried_ = false;
}

}  // namespace platform
