#include "platform/backend/headless/headless_backend.h"

#include "platform/audio/frame_carry.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav_writer.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/util/log.h"

#include <vector>

namespace platform {
namespace {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {
    std::string error;
    if (!options_.recordPath.empty() && !record_.Open(options_.recordPath, 48000, 2, &error))
      Log::Error("headless", "{}: cannot write the recording: {}", options_.recordPath, error);
  }
  ~HeadlessBackend() override {
    if (record_.isOpen() && !record_.Close())
      Log::Error("headless", "{}: the recording is incomplete", options_.recordPath);
  }

  double BeginFrame(int targetFrameRate) override {
    double dt = 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
    now_ += dt;
    return dt;
  }
  void PollEvents(std::vector<InputEvent>&) override {}
  glm::ivec2 ScreenSize() const override { return options_.screen; }
  bool WantsDraw() const override { return options_.drawEveryFrame; }
  void Present(const DrawList& list) override {
    std::vector<uint8_t> pixels;
    Renderer().RenderToPixels(list, pixels);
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
  }
  double RealTime() const override { return now_; }

 private:
  OffscreenRenderer& Renderer() {
    if (!renderer_) renderer_ = std::make_unique<OffscreenRenderer>(options_.fontPath);
    return *renderer_;
  }

  HeadlessOptions options_;
  double now_ = 0.0;
  FrameCarry carry_;
  std::vector<float> buffer_;
  WavWriter record_;
  std::unique_ptr<OffscreenRenderer> renderer_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(HeadlessOptions options) {
  return std::make_unique<HeadlessBackend>(std::move(options));
}

}  // namespace platform
