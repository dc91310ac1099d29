// The crowd capture ("VideoCapXX") on "hollow hymn blue" (its own 60 s track from "Musics/").
//   BM_CrowdMixBlock: mixing N playing sources of that streamed Ogg track spread over a second,
//     as the crowd plays it, per device block of 256 frames, decoding included (the pumped
//     mixer fills the rings on this thread; the process's CPU is counted, the streaming
//     thread's share with it). "pages_per_s" is the shared decoder's pages per second of audio.
//   BM_CrowdFrame: one frame of the scene at N copies while the crowd sings, nothing drawn: the
//     poses, the animators and the frame's mix. "process_ms" adds the streaming thread.
//   BM_CrowdMemory: peak resident memory of a fresh process that opens the scene at N copies
//     and lets the crowd sing for 20 s, and what the scene added to the process.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include "capture/video_cap_xx.h"
#include "config/game_config.h"
#include "nib/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/mixer.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "services/iron_source_manager.h"
#include "shell/launch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
using namespace platform;
using bench::StatusMiB;
using bench::TempDir;

constexpr int RATE = 48000;
constexpr int DEVICE_FRAMES = 256;
constexpr int FPS = 30;
const std::string TRACK = std::string(HYMNAL_RESOURCE_DIR) + "/Musics/hollow hymn blue.ogg";

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_CrowdMixBlock(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  auto clip = AudioClip::Load(TRACK, "hollow hymn blue");
  if (!clip || !clip->streamed()) return state.SkipWithError("the track does not load as a stream");
  Mixer mixer(RATE);  // this thread is its game thread: Render fills the rings it reads
  for (int i = 0; i < copies; ++i) {
    VoiceHandle v = mixer.AcquireVoice();
    mixer.SetClip(v, clip);
    mixer.SetParams(v, 0.15f, false, true);
    mixer.SetTime(v, 1.0 + 1.0 * i / copies);
    mixer.Play(v);
  }
  mixer.CommitFrame();
  std::vector<float> out(DEVICE_FRAMES * 2);
  const int64_t pagesBefore = clip->pages()->pagesDecoded();
  const double start = ProcessSeconds();
  for (auto _ : state) {
    mixer.Render(out.data(), DEVICE_FRAMES);
    benchmark::DoNotOptimize(out.data());
  }
  const double audio = double(DEVICE_FRAMES) / RATE * double(state.iterations());
  state.counters["process_us"] = 1e6 * (ProcessSeconds() - start) / double(state.iterations());
  state.counters["core_%"] = 100.0 * (ProcessSeconds() - start) / audio;
  state.counters["pages_per_s"] = double(clip->pages()->pagesDecoded() - pagesBefore) / audio;
}
BENCHMARK(BM_CrowdMixBlock)->ArgName("copies")->Arg(1)->Arg(20)->Arg(100);

std::unique_ptr<Engine> CrowdEngine(const std::string& dataDir, int copies) {
  auto engine = bench::GameEngine(dataDir);
  hymnal::VideoCapXX::number = copies;
  return engine;
}

// Opens the scene and starts the crowd.
void StartCrowd(Engine& engine) { bench::StartCrowd(engine, hymnal::VideoCapXX::number, 0); }

void BM_CrowdFrame(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  const std::string dir = TempDir("hymnal_capture_bench_frame");
  auto engine = CrowdEngine(dir, copies);
  StartCrowd(*engine);
  for (int i = 0; i < FPS; ++i) engine->Step();  // warm-up: every copy has posed
  const double start = ProcessSeconds();
  for (auto _ : state) engine->Step();
  state.counters["process_ms"] = 1e3 * (ProcessSeconds() - start) / double(state.iterations());
  engine.reset();
  std::filesystem::remove_all(dir);
}
// 20 s of song, inside the 60 s track whatever the start.
BENCHMARK(BM_CrowdFrame)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(20)
    ->Arg(100)
    ->Iterations(20 * FPS)
    ->Unit(benchmark::kMillisecond);

// ---- Memory ---------------------------------------------------------------------------------

// The measure runs in a fresh copy of this program, so what earlier benchmarks left in the heap
// neither counts nor gets reused: the copy writes "before peak" (MiB) to the file named here.
constexpr const char* MEMORY_OUT = "HYMNAL_CROWD_MEMORY_OUT";

void MeasureCrowdMemory(int copies) {
  const std::string dir = TempDir("hymnal_capture_bench_memory");
  auto engine = CrowdEngine(dir, copies);
  engine->Step();
  const double before = StatusMiB("VmRSS");
  const bool reset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
  StartCrowd(*engine);
  for (int i = 0; i < 20 * FPS; ++i) engine->Step();
  const double peak = StatusMiB("VmHWM");
  std::ofstream(std::getenv(MEMORY_OUT)) << before << " " << (reset ? peak : -1.0) << "\n";
  engine.reset();
  std::filesystem::remove_all(dir);
}

void BM_CrowdMemory(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  if (std::getenv(MEMORY_OUT)) {
    for (auto _ : state) MeasureCrowdMemory(copies);
    return;
  }
  const std::string out = TempDir("hymnal_capture_bench_memory_out") + "/figures";
  const std::string filter = "^BM_CrowdMemory/copies:" + std::to_string(copies) + "/";
  for (auto _ : state) {
    if (!bench::RunFreshCopy(filter, {{MEMORY_OUT, out}}))
      return state.SkipWithError("the measuring copy did not run");
  }
  double before = -1.0, peak = -1.0;
  std::ifstream(out) >> before >> peak;
  if (peak < 0) return state.SkipWithError("no figures from the measuring copy");
  state.counters["before_MiB"] = before;
  state.counters["peak_MiB"] = peak;
  state.counters["scene_MiB"] = peak - before;
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(out).parent_path(), ec);
}
BENCHMARK(BM_CrowdMemory)
    ->ArgName("copies")
    ->Arg(1)
    ->Arg(20)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
