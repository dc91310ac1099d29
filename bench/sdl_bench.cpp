// The desktop backend in a real window on a private virtual X display (Xvfb; SDL's dummy video
// driver when Xvfb is missing), audio through SDL's disk driver, which takes buffers at the
// device's pace.
//   BM_InputToSound: a key event's timestamp -> the first output sample of the sound that key
//     started. "latency" counters: until the sample is rendered into a device buffer, and the
//     estimate until it plays (one more buffer, the one the device is playing meanwhile).
//     Target: one frame (60 fps) plus one buffer at most. "seen": until the Update that reads
//     the press, the part of the wait that is the frame's.
//   BM_TapToSlice: the same at the Play scene's 30 fps, for a tap that plays a slice of a track
//     as the section player does (jump, play, pause scheduled at the slice's end): the event's
//     timestamp -> the slice's first sample rendered into a device buffer. A press wakes the
//     frame loop, so the target is one audio buffer plus 2 ms however the tap falls in the
//     frame.
//   BM_DemoFrame: the engine demo scene at 60 fps, keys pressed now and then: CPU per frame of
//     the game thread and of the whole process (audio thread, renderer threads).
#include <benchmark/benchmark.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

#include "virtual_display.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

// The engine demo lives with the program's sources; it registers the scene "Demo".
#if __has_include("app/demo_scene.cpp")
#include "app/demo_scene.cpp"
#endif

namespace {
using namespace platform;

constexpr int FPS = 60;
constexpr int RATE = 48000;

std::unique_ptr<Engine> OpenEngine(SdlOptions sdl, const std::string& dataDir, int fps = FPS) {
  VirtualDisplay::Driver();
  std::string error;
  auto backend = MakeSdlBackend(sdl, &error);
  if (!backend) return nullptr;
  EngineOptions options;
  options.resourceDir = HYMNAL_RESOURCE_DIR;
  options.dataDir = dataDir;
  options.openPrefs = false;
  auto engine = std::make_unique<Engine>(std::move(backend), options);
  engine->time().targetFrameRate = fps;
  return engine;
}

void PushKey(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())) - 1));
  return v[i];
}

// ---- Input to sound ---------------------------------------------------------------------

struct LatencyProbe {
  std::atomic<double> keyStamp{-1.0};  // timestamp of the press whose sound is awaited
  std::atomic<double> rendered{-1.0};  // seconds from that stamp to its first rendered sample
  std::atomic<int> bufferFrames{0};
  double seenAt = 0.0;  // game thread: seconds from the stamp to the Update that saw the press
};
LatencyProbe probe;

// Starts a one-shot the frame Space goes down, as a game reacts to a lane key.
class SoundOnKey : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  void Update() override {
    if (!Input::GetKeyDown(Key::Space)) return;
    const double stamp = Input::KeyDownTimestamp(Key::Space);
    probe.seenAt = Engine::Current().backend().RealTime() - stamp;
    probe.keyStamp.store(stamp);
    CurrentMixer().PlayOneShot(clip, 1.0f);
  }
};

void OnAudio(const float* samples, int frames, double when) {
  probe.bufferFrames.store(frames);
  const double stamp = probe.keyStamp.load();
  if (stamp < 0) return;
  for (int i = 0; i < frames; ++i) {
    if (samples[2 * i] != 0.0f) {  // all else is silent: a fade-in's first sample counts
      probe.rendered.store(when + static_cast<double>(i) / RATE - stamp);
      probe.keyStamp.store(-1.0);
      return;
    }
  }
}

// Presses Space from another thread at random moments of the frame, once an iteration, and
// records the latency counters; `fps` is the engine's rate.
void MeasureKeyToSound(benchmark::State& state, Engine& engine, int fps, double targetSeconds) {
  for (int i = 0; i < 10; ++i) engine.Step();  // device open and running

  std::atomic<bool> want{false}, stop{false};
  std::thread presser([&] {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pause(25000, 60000);  // microseconds
    while (!stop.load()) {
      if (!want.exchange(false)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
      PushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
    }
  });

  std::vector<double> rendered, seen;
  for (auto _ : state) {
    probe.rendered.store(-1.0);
    want.store(true);
    int frames = 0;
    while (probe.rendered.load() < 0 && frames < 2 * fps) {
      engine.Step();
      ++frames;
    }
    const double r = probe.rendered.load();
    if (r < 0) {
      state.SkipWithError("a key press made no sound");
      break;
    }
    rendered.push_back(r);
    seen.push_back(probe.seenAt);
    state.SetIterationTime(r);
    for (int i = 0; i < 3; ++i) engine.Step();  // let the key go up
  }
  stop.store(true);
  presser.join();

  const double buffer = static_cast<double>(probe.bufferFrames.load()) / RATE;
  state.counters["buffer_frames"] = probe.bufferFrames.load();
  state.counters["rendered_median_ms"] = 1000 * Percentile(rendered, 0.5);
  state.counters["rendered_p90_ms"] = 1000 * Percentile(rendered, 0.9);
  state.counters["rendered_p99_ms"] = 1000 * Percentile(rendered, 0.99);
  state.counters["rendered_max_ms"] = 1000 * Percentile(rendered, 1.0);
  state.counters["seen_median_ms"] = 1000 * Percentile(seen, 0.5);
  state.counters["seen_max_ms"] = 1000 * Percentile(seen, 1.0);
  state.counters["played_median_ms"] = 1000 * (Percentile(rendered, 0.5) + buffer);
  state.counters["played_max_ms"] = 1000 * (Percentile(rendered, 1.0) + buffer);
  state.counters["target_ms"] = 1000 * (targetSeconds + buffer);
  state.SetLabel(VirtualDisplay::Driver() + ", disk audio");
}

void BM_InputToSound(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / "hymnal_sdl_bench").string();
  SdlOptions sdl;
  sdl.audioTap = &OnAudio;
  auto engine = OpenEngine(sdl, dir);
  if (!engine) {
    state.SkipWithError("no window opens");
    return;
  }
  // 20 ms of a steady level: its first sample is unmistakable.
  auto clip = AudioClip::FromSamples("probe", std::vector<float>(RATE / 50, 0.5f), 1, RATE);
  GameObject::Create("probe")->AddComponent<SoundOnKey>()->clip = clip;
  MeasureKeyToSound(state, *engine, FPS, 1.0 / FPS);
  engine.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InputToSound)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// Plays a 20 ms slice of a track from its middle the frame Space goes down, as a tap on the
// Play scene's next note does.
class SliceOnKey : public Component {
 public:
  AudioSource* track = nullptr;
  void Update() override {
    if (!Input::GetKeyDown(Key::Space)) return;
    const double stamp = Input::KeyDownTimestamp(Key::Space);
    probe.seenAt = Engine::Current().backend().RealTime() - stamp;
    probe.keyStamp.store(stamp);
    track->SetTime(1.0);
    track->Play();
    track->PauseAt(1.02);
  }
};

void BM_TapToSlice(benchmark::State& state) {
  constexpr int PLAY_FPS = 30;
  const std::string dir = (std::filesystem::temp_directory_path() / "hymnal_sdl_bench").string();
  SdlOptions sdl;
  sdl.audioTap = &OnAudio;
  auto engine = OpenEngine(sdl, dir, PLAY_FPS);
  if (!engine) {
    state.SkipWithError("no window opens");
    return;
  }
  GameObject* object = GameObject::Create("slice");
  auto* track = object->AddComponent<AudioSource>();
  track->SetClip(AudioClip::FromSamples("track", std::vector<float>(2 * RATE, 0.5f), 1, RATE));
  object->AddComponent<SliceOnKey>()->track = track;
  // A press wakes the frame loop: the frame's part of the wait is its work, not its period.
  MeasureKeyToSound(state, *engine, PLAY_FPS, 0.002);
  engine.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TapToSlice)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Frame time of the demo -------------------------------------------------------------

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_DemoFrame(benchmark::State& state) {
  if (!Engine::HasScene("Demo")) {
    state.SkipWithError("no scene named Demo in this build");
    return;
  }
  const std::string dir = (std::filesystem::temp_directory_path() / "hymnal_sdl_bench").string();
  auto engine = OpenEngine(SdlOptions{}, dir);
  if (!engine) {
    state.SkipWithError("no window opens");
    return;
  }
  engine->LoadScene("Demo");
  for (int i = 0; i < 30; ++i) engine->Step();  // textures and text cached, audio running

  static const SDL_Scancode LANES[4] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_D};
  std::vector<double> thread, process;
  long long frame = 0;
  for (auto _ : state) {
    // A lane key every quarter second: pads bounce, texts change, notes sound.
    if (frame % 15 == 0) PushKey(SDL_KEYDOWN, LANES[(frame / 15) % 4]);
    if (frame % 15 == 5) PushKey(SDL_KEYUP, LANES[(frame / 15) % 4]);
    ++frame;
    const double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), p0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    engine->Step();
    const double t1 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), p1 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    thread.push_back(t1 - t0);
    process.push_back(p1 - p0);
    state.SetIterationTime(t1 - t0);
  }
  state.counters["thread_cpu_median_ms"] = 1000 * Percentile(thread, 0.5);
  state.counters["thread_cpu_p99_ms"] = 1000 * Percentile(thread, 0.99);
  state.counters["process_cpu_median_ms"] = 1000 * Percentile(process, 0.5);
  state.counters["process_cpu_p99_ms"] = 1000 * Percentile(process, 0.99);
  state.counters["budget_ms"] = 1000.0 / FPS;
  const glm::ivec2 size = engine->screenSize();
  state.SetLabel(VirtualDisplay::Driver() + ", " + std::to_string(size.x) + "x" + std::to_string(size.y));
  engine.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DemoFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
