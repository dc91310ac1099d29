#include "platform/backend/headless/headless_backend.h"

#include "platform/audio/frame_carry.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav_writer.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/util/log.h"

#include <cmath>
#include <vector>

namespace platform {
namespace {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {
    const std::string& path = options_.record.path;
    std::string error;
    if (IsVideoPath(path)) {
      video_ = std::make_unique<VideoRecorder>(options_.record);
    } else if (!path.empty() && !record_.Open(path, 48000, 2, &error)) {
      Log::Error("headless", "{}: cannot write the recording: {}", path, error);
    }
  }
  ~HeadlessBackend() override { FinishRecording(); }
  bool FinishRecording() override {
    bool ok = true;
    if (record_.isOpen() && !record_.Close()) {
      Log::Error("headless", "{}: the recording is incomplete", options_.record.path);
      ok = false;
    }
    if (video_ && !video_->Finish()) ok = false;
    return ok;
  }

  double BeginFrame(int targetFrameRate) override {
    const int rate = targetFrameRate > 0 ? targetFrameRate : 60;
    if (video_ && !videoTried_) {
      // The video's rate is fixed here, at the first frame; a scene that changes its rate later
      // has its frames repeated or dropped to keep to it.
      videoTried_ = true;
      std::string error;
      const int fps = options_.record.fps > 0 ? options_.record.fps : rate;
      if (!video_->Start(options_.screen, fps, 48000, &error))
        Log::Error("headless", "{}: cannot record: {}", options_.record.path, error);
    }
    frameSeconds_ = 1.0 / (video_ && options_.record.fps > 0 ? options_.record.fps : rate);
    now_ += frameSeconds_;
    ++frames_;
    return frameSeconds_;
  }
  void PollEvents(std::vector<InputEvent>&) override {}
  glm::ivec2 ScreenSize() const override { return options_.screen; }
  bool WantsDraw() const override {
    return options_.drawEveryFrame || video_ || (options_.drawEvery > 0 && frames_ % options_.drawEvery == 0);
  }
  void Present(const DrawList& list) override {
    Renderer().RenderToPixels(list, pixels_);
    ++drawn_;
    if (!video_ || !video_->started()) return;
    // The video frames that start within this frame's span of the audio show this picture.
    const glm::ivec2 size = video_->inputSize();
    if (pixels_.size() != static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4) return;
    const double end = (recorded_ + frameSeconds_) * video_->fps();
    const auto due = static_cast<int64_t>(std::ceil(end - 1e-6));
    // The last video frame of this picture is swapped into the recorder, not copied: the renderer
    // draws every byte of the next picture anyway.
    while (video_->framesWritten() + 1 < due && !video_->failed()) video_->AddFrame(pixels_.data());
    if (video_->framesWritten() < due) video_->AddFrame(pixels_);
  }
  bool Screenshot(const DrawList& list, const std::string& path) override {
    std::string error;
    if (Renderer().RenderToPng(list, path, &error)) return true;
    Log::Error("headless", "{}: screenshot failed: {}", path, error);
    return false;
  }
  void EndFrame(Mixer& mixer, double frameSeconds) override {
    // Whole frames of audio per video frame; the fraction carries over so none drift.
    const int frames = static_cast<int>(carry_.Take(frameSeconds, mixer.sampleRate()));
    if (frames <= 0) return;
    buffer_.resize(static_cast<size_t>(frames) * 2);
    mixer.Render(buffer_.data(), frames);
    record_.Write(buffer_.data(), frames);
    if (video_) video_->AddAudio(buffer_.data(), frames);
    recorded_ += frameSeconds;
  }
  double RealTime() const override { return now_; }
  long long drawn() const { return drawn_; }

 private:
  OffscreenRenderer& Renderer() {
    if (!renderer_) renderer_ = std::make_unique<OffscreenRenderer>(options_.fontPath);
    return *renderer_;
  }

  HeadlessOptions options_;
  double now_ = 0.0;
  long long frames_ = 0;  // begun
  long long drawn_ = 0;   // presented
  FrameCarry carry_;
  std::vector<float> buffer_;
  WavWriter record_;
  std::unique_ptr<VideoRecorder> video_;
  bool videoTried_ = false;
  double frameSeconds_ = 0.0;
  double recorded_ = 0.0;  // seconds of frames whose audio is written
  std::vector<uint8_t> pixels_;
  std::unique_ptr<OffscreenRenderer> renderer_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(HeadlessOptions options) {
  return std::make_unique<HeadlessBackend>(std::move(options));
}

long long HeadlessFramesDrawn(const Backend& backend) {
  auto* headless = dynamic_cast<const HeadlessBackend*>(&backend);
  return headless ? headless->drawn() : 0;
}

}  // namespace platform
