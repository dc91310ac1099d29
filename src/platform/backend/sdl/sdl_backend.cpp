// The desktop backend. Sections: set-up and tear-down, the frame (clock, pacing, events),
// drawing and screenshots, gamepads.
#include "platform/backend/sdl/sdl_backend.h"

#include "platform/audio/mixer.h"
#include "platform/backend/sdl/frame_pacer.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/real_clock.h"
#include "platform/backend/sdl/rumble.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/sdl_events.h"
#include "platform/engine/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/render/image_io.h"
#include "platform/util/log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr const char* TITLE = "Hymnal";
// Events taken off SDL's queue while the frame sleeps, kept for the next frame.
constexpr size_t MAX_HELD_EVENTS = 512;
// How close to the deadline the sleep stops waiting for events and sleeps precisely; seconds.
constexpr double PRECISE_SLEEP = 0.002;
// The steps of that last stretch; seconds.
constexpr double PRECISE_STEP = 0.0002;

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const SdlOptions& options)
      : options_(options), audio_(clock_, options.audioBufferFrames, RecordingTap(options)) {
    held_.reserve(MAX_HELD_EVENTS);
    if (IsVideoPath(options_.record.path)) video_ = std::make_unique<VideoRecorder>(options_.record);
  }
  ~SdlBackend() override;

  bool Open(std::string* error);

  double BeginFrame(int targetFrameRate) override;
  void PollEvents(std::vector<InputEvent>& out) override;
  glm::ivec2 ScreenSize() const override;
  bool WantsDraw() const override;
  void Present(const DrawList& list) override;
  bool Screenshot(const DrawList& list, const std::string& path) override;
  void EndFrame(Mixer& mixer, double frameSeconds) override;
  double RealTime() const override { return clock_.Now(); }
  bool FinishRecording() override { return !video_ || video_->Finish(); }
  void SetScreenSaverAllowed(bool allowed) override;
  void ToggleFullscreen() override;
  bool CanToggleFullscreen() const override { return true; }

 private:
  struct HeldEvent {
    SDL_Event event;
    double when;
  };

  void Translate(const SDL_Event& e, double when, std::vector<InputEvent>& out);
  double Received(const SDL_Event& e) const;
  void SleepUntil(double deadline);
  WindowGeometry Geometry() const;
  void AddController(int deviceIndex);
  void RemoveController(SDL_JoystickID id);
  void OnHaptic(HapticPattern pattern);
  void PlayDueRumble();
  SdlAudio::Tap RecordingTap(const SdlOptions& options);
  void RecordPicture();
  void RecordAudio(int sampleRate);

  SdlOptions options_;
  RealClock clock_;
  FramePacer pacer_;
  // The device's buffers for a recording, filled on the audio thread; made before the device and
  // gone after it, so its callback never sees them missing.
  std::mutex heardMutex_;
  std::vector<float> heard_;
  SdlAudio audio_;
  SdlEventTranslator translator_;
  bool videoUp_ = false;
  bool padsUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // Frames are drawn into frame_ by the game's rasteriser, uploaded to one streaming texture and
  // presented, so screenshots and recordings are the same pixels as the window.
  std::unique_ptr<OffscreenRenderer> raster_;
  std::vector<uint8_t> frame_;
  SDL_Texture* frameTexture_ = nullptr;
  glm::ivec2 frameTextureSize_{0};
  bool started_ = false;
  double lastBegin_ = 0.0;
  int vsyncRate_ = -1;      // the target rate vsync was last set for
  glm::ivec2 windowed_{0};  // window size before going fullscreen
  std::vector<HeldEvent> held_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  RumbleSchedule rumble_;
  std::vector<RumblePulse> duePulses_;
  HapticsSink previousSink_;
  bool sinkInstalled_ = false;
  // Recording: the rate asked at the last frame, the real time the video starts at, the frame
  // scaled to the video's size, and the device's buffers taken at the end of the frame.
  std::unique_ptr<VideoRecorder> video_;
  int targetRate_ = 60;
  double videoStart_ = 0.0;
  int64_t audioRecorded_ = 0;  // frames of audio written
  std::vector<uint8_t> scaled_;
  std::vector<float> heardTaken_;
};

// ---- Set-up and tear-down ---------------------------------------------------------------

bool SdlBackend::Open(std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  };
  // A click that focuses the window also presses what it lands on; the screen stays awake;
  // a finger's copy as a mouse event is dropped by the translator, never made the other way.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, TITLE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
  videoUp_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    padsUp_ = true;
  } else {
    Log::Warn("input", "no gamepads: {}", SDL_GetError());
  }

  int w = std::max(options_.width, 1), h = std::max(options_.height, 1);
  SDL_Rect usable;
  if (!options_.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // A window taller or wider than the screen shrinks, keeping its shape.
    const double fit = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
    if (fit < 1.0) {
      w = std::max(1, static_cast<int>(w * fit));
      h = std::max(1, static_cast<int>(h * fit));
      Log::Warn("render", "a {}x{} window does not fit the {}x{} screen: opened at {}x{}", options_.width,
                options_.height, usable.w, usable.h, w, h);
    }
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) return fail("cannot open the window");
  windowed_ = {w, h};
  SDL_SetWindowMinimumSize(window_, 90, 160);

  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) {
    Log::Info("render", "no accelerated renderer ({}); drawing in software", SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) return fail("cannot make a renderer for the window");
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  Log::Info("render", "{} window {}x{} ({}x{} pixels), {} renderer", SDL_GetCurrentVideoDriver(), w, h, pw, ph,
            info.name ? info.name : "?");
  raster_ = std::make_unique<OffscreenRenderer>(options_.fontPath);
  SDL_DisableScreenSaver();
  previousSink_ = SetHapticsSink([this](HapticPattern pattern) { OnHaptic(pattern); });
  sinkInstalled_ = true;
  return true;
}

SdlBackend::~SdlBackend() {
  if (video_) video_->Finish();
  for (const HeldEvent& h : held_)  // drops taken off the queue in the last frame's sleep
    if (h.event.type == SDL_DROPFILE || h.event.type == SDL_DROPTEXT) SDL_free(h.event.drop.file);
  if (sinkInstalled_) SetHapticsSink(std::move(previousSink_));
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (frameTexture_) SDL_DestroyTexture(frameTexture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (padsUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (videoUp_) {
    SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

// ---- The frame --------------------------------------------------------------------------

double SdlBackend::BeginFrame(int targetFrameRate) {
  const double period = targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
  if (!started_) {
    // The clock starts one nominal frame before the first frame, so the first delta is an
    // ordinary one (not the time spent loading) and the engine's real time matches RealTime().
    clock_.Reset(period);
    lastBegin_ = 0.0;
    started_ = true;
  }
  targetRate_ = targetFrameRate > 0 ? targetFrameRate : 60;
  const double now = clock_.Now();
  const double dt = now - lastBegin_;
  lastBegin_ = now;
  pacer_.BeginFrame(now, targetFrameRate);
  // Sleeping paces a set rate; with none, vsync does.
  const int vsyncFor = targetFrameRate > 0 ? 1 : 0;
  if (vsyncFor != vsyncRate_) {
    SDL_RenderSetVSync(renderer_, targetFrameRate > 0 ? 0 : 1);
    vsyncRate_ = vsyncFor;
  }
  return dt;
}

WindowGeometry SdlBackend::Geometry() const {
  WindowGeometry g;
  SDL_GetWindowSize(window_, &g.windowSize.x, &g.windowSize.y);
  g.pixelSize = ScreenSize();
  if (Engine::HasCurrent()) {
    const Engine& engine = Engine::Current();
    g.scale = engine.canvasScale();
    g.offset = engine.canvasOffset();
    g.canvasSize = engine.canvasSize();
  }
  return g;
}

void SdlBackend::Translate(const SDL_Event& e, double when, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: AddController(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: RemoveController(e.cdevice.which); return;
    case SDL_AUDIODEVICEREMOVED:
      if (!e.adevice.iscapture) audio_.DeviceLost(e.adevice.which);
      return;
    case SDL_KEYDOWN:
      // Ctrl+V pastes the clipboard's text as typed text (a path into a text field).
      if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && !e.key.repeat) {
        if (char* clip = SDL_GetClipboardText()) {
          InputEvent ev;
          ev.type = InputEventType::Text;
          ev.timestamp = when;
          ev.text = clip;
          SDL_free(clip);
          if (!ev.text.empty()) out.push_back(std::move(ev));
        }
      }
      break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
      translator_.Translate(e, when, Geometry(), out);
      SDL_free(e.drop.file);  // SDL hands the path over to the program
      return;
    default: break;
  }
  translator_.Translate(e, when, Geometry(), out);
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
  for (const HeldEvent& h : held_) Translate(h.event, h.when, out);
  held_.clear();
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, Received(e), out);
}

double SdlBackend::Received(const SDL_Event& e) const {
  // Both clocks read back to back; a pair the thread was preempted between is read again.
  double after = 0.0;
  uint32_t ticks = 0;
  for (int tries = 0; tries < 3; ++tries) {
    const double before = clock_.Now();
    ticks = SDL_GetTicks();
    after = clock_.Now();
    if (after - before < 0.0002) break;
  }
  return EventTime(e.common.timestamp, ticks, after);
}

void SdlBackend::EndFrame(Mixer& mixer, double frameSeconds) {
  audio_.EndFrame(mixer, frameSeconds);
  if (video_ && video_->started()) RecordAudio(mixer.sampleRate());
  PlayDueRumble();
#ifndef __EMSCRIPTEN__
  // In the browser the page paces the frames: the game returns to it after each one.
  SleepUntil(pacer_.Deadline(clock_.Now()));
#endif
}

void SdlBackend::SleepUntil(double deadline) {
  // Wait for events while there is time, so that a key pressed during the sleep is read (and
  // dated) when it happens and a press ends the sleep; the last stretch sleeps precisely, in
  // short steps with a look at the queue between them.
  for (;;) {
    const double left = deadline - clock_.Now();
    if (left <= 0.0) return;
    if (held_.size() >= MAX_HELD_EVENTS) {
      clock_.SleepUntil(deadline);
      return;
    }
    HeldEvent h;
    const int ms = static_cast<int>((left - PRECISE_SLEEP) * 1000.0);
    if (ms >= 1 ? !SDL_WaitEventTimeout(&h.event, ms) : !SDL_PollEvent(&h.event)) {
      if (ms < 1) clock_.SleepUntil(std::min(deadline, clock_.Now() + PRECISE_STEP));
      continue;
    }
    h.when = Received(h.event);
    held_.push_back(h);
    if (WakesFrameLoop(h.event)) {
      // A tap starts its frame now rather than up to a period later.
      pacer_.Wake(clock_.Now());
      return;
    }
  }
}

// ---- Drawing and screenshots ------------------------------------------------------------

glm::ivec2 SdlBackend::ScreenSize() const {
  glm::ivec2 s{0};
  if (SDL_GetRendererOutputSize(renderer_, &s.x, &s.y) != 0) SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

bool SdlBackend::WantsDraw() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void SdlBackend::Present(const DrawList& list) {
  if (list.width <= 0 || list.height <= 0 || !raster_->RenderToPixels(list, frame_)) return;
  const glm::ivec2 size{list.width, list.height};
  if (!frameTexture_ || frameTextureSize_ != size) {
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    frameTexture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
    frameTextureSize_ = size;
    if (!frameTexture_) {
      Log::Error("sdl", "cannot make a {}x{} texture for the frame: {}", size.x, size.y, SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
  }
  SDL_UpdateTexture(frameTexture_, nullptr, frame_.data(), size.x * 4);
  SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
  if (video_) RecordPicture();
  SDL_RenderPresent(renderer_);
}

bool SdlBackend::Screenshot(const DrawList& list, const std::string& path) {
  // The pixels the window shows for this list, drawn by the same rasteriser.
  std::string error;
  std::vector<uint8_t> rgba;
  if (!raster_->RenderToPixels(list, rgba)) {
    Log::Error("sdl", "{}: screenshot failed: cannot draw at {}x{}", path, list.width, list.height);
    return false;
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
  if (WritePng(path, list.width, list.height, rgba, &error)) return true;
  Log::Error("sdl", "{}: screenshot failed: {}", path, error);
  return false;
}

void SdlBackend::SetScreenSaverAllowed(bool allowed) {
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void SdlBackend::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) SDL_GetWindowSize(window_, &windowed_.x, &windowed_.y);
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warn("sdl", "cannot {} fullscreen: {}", full ? "leave" : "enter", SDL_GetError());
    return;
  }
  // Back to the size it had: not every window manager restores it by itself.
  if (full && windowed_.x > 0) SDL_SetWindowSize(window_, windowed_.x, windowed_.y);
}

// ---- Recording --------------------------------------------------------------------------

SdlAudio::Tap SdlBackend::RecordingTap(const SdlOptions& options) {
  if (!IsVideoPath(options.record.path)) return options.audioTap;
  return [this, tap = options.audioTap](const float* samples, int frames, double when) {
    if (tap) tap(samples, frames, when);
    std::lock_guard<std::mutex> lock(heardMutex_);
    heard_.insert(heard_.end(), samples, samples + static_cast<size_t>(frames) * 2);
  };
}

void SdlBackend::RecordPicture() {
  const glm::ivec2 size = frameTextureSize_;
  if (size.x <= 0 || size.y <= 0 || video_->failed()) return;
  if (!video_->started()) {
    // The video keeps the window's first size; a resized window is scaled back to it.
    std::string error;
    const int fps = options_.record.fps > 0 ? options_.record.fps : targetRate_;
    if (!video_->Start(size, fps, 48000, &error)) {
      Log::Error("sdl", "{}: cannot record: {}", options_.record.path, error);
      return;
    }
    videoStart_ = clock_.Now();
  }
  if (frame_.size() != static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4) return;
  const uint8_t* frame = frame_.data();
  const glm::ivec2 out = video_->inputSize();
  if (size != out) {
    scaled_.resize(static_cast<size_t>(out.x) * static_cast<size_t>(out.y) * 4);
    for (int y = 0; y < out.y; ++y) {
      const int sy = static_cast<int>(static_cast<int64_t>(y) * size.y / out.y);
      for (int x = 0; x < out.x; ++x) {
        const int sx = static_cast<int>(static_cast<int64_t>(x) * size.x / out.x);
        std::memcpy(&scaled_[(static_cast<size_t>(y) * out.x + x) * 4],
                    &frame_[(static_cast<size_t>(sy) * size.x + sx) * 4], 4);
      }
    }
    frame = scaled_.data();
  }
  // Video frames run on the real clock: a slow frame is shown again, a frame that comes before
  // the next video frame is due is skipped.
  const auto due = static_cast<int64_t>((clock_.Now() - videoStart_) * video_->fps()) + 1;
  while (video_->framesWritten() < due && !video_->failed()) video_->AddFrame(frame);
}

void SdlBackend::RecordAudio(int sampleRate) {
  {
    std::lock_guard<std::mutex> lock(heardMutex_);
    heardTaken_.swap(heard_);
    heard_.clear();
  }
  auto frames = static_cast<int64_t>(heardTaken_.size() / 2);
  video_->AddAudio(heardTaken_.data(), static_cast<int>(frames));
  audioRecorded_ += frames;
  if (audio_.silent()) {
    // No device plays: silence as long as the pictures, so they stay in time.
    const auto owed = static_cast<int64_t>((clock_.Now() - videoStart_) * sampleRate) - audioRecorded_;
    if (owed > 0) {
      heardTaken_.assign(static_cast<size_t>(owed) * 2, 0.0f);
      video_->AddAudio(heardTaken_.data(), static_cast<int>(owed));
      audioRecorded_ += owed;
    }
  }
}

// ---- Gamepads ---------------------------------------------------------------------------

void SdlBackend::AddController(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warn("input", "cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (pads_.count(id)) {  // already open: SDL counts the handle twice
    SDL_GameControllerClose(pad);
    return;
  }
  pads_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  Log::Info("input", "gamepad connected: {}", name ? name : "unnamed");
}

void SdlBackend::RemoveController(SDL_JoystickID id) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->second);
  pads_.erase(it);
  Log::Info("input", "gamepad disconnected");
}

void SdlBackend::OnHaptic(HapticPattern pattern) {
  if (pads_.empty()) return;
  rumble_.Start(pattern, clock_.Now());
  PlayDueRumble();
}

void SdlBackend::PlayDueRumble() {
  if (rumble_.idle()) return;
  duePulses_.clear();
  rumble_.TakeDue(clock_.Now(), duePulses_);
  for (const RumblePulse& p : duePulses_)
    for (auto& [id, pad] : pads_)
      SDL_GameControllerRumble(pad, p.low, p.high, p.millis);  // pads without motors ignore it
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options, std::string* error) {
  auto backend = std::make_unique<SdlBackend>(options);
  if (!backend->Open(error)) return nullptr;
  return backend;
}

}  // namespace platform
