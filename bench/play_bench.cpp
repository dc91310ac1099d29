// The Play scene with "hollow hymn blue" and its full-length tracks.
//   BM_PlaySceneOpenWindow / Headless: from the switcher's LoadAsyncScene to the scene's UnLoad.
//     In a window the frames keep the game's 30 a second and the figure is the wall time minus
//     the fixed 0.5 s character delay (targets 100 ms on the first visit, 50 ms after); headless
//     the frames do not wait, so the figure is the CPU of all the switch's frames. "first_ms" is
//     the process's first visit, "again_*" the visits after it, each from a blank scene whose
//     assets the switcher's release has dropped.
//   BM_PlayTapToSoundHeadless: a lane key read by the frame -> the first sample of that note's
//     slice in the pumped mix. "offset_ms" is where the slice starts in audio time after the
//     start of the frame that read the key (0 = the frame's own audio); "frame_ms" is the wall
//     time of that frame, input read to its audio rendered.
//   BM_PlayTapToSoundWindow: the same in a real window on a private X display (Xvfb), audio
//     through SDL's disk driver: key event timestamp -> first rendered sample of the slice,
//     and the estimate until it plays (one device buffer more).
//     "again_unshared_median_ms" repeats the visits with the pictures dropped after each.
//   BM_PictureDecode: a character sheet decoded as the game does, and by libpng's simplified
//     reader, and the ratio.
//   BM_PlaySceneMemory: peak resident memory while the scene runs 20 s of auto-play, a swap and
//     the voice pad, and how much of it the scene adds to the process before it opened;
//     "pictures_MiB" is the decoded pictures held at the end (HYMNAL_PLAY_MEMORY_LIST=1 lists
//     them by file on stderr).
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include "config/game_config.h"
#include "nib/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/image_io.h"
#include "platform/resources/resources.h"
#include "platform/ui/toggle.h"
#include "play/play_scene_controller.h"
#include "services/iron_source_manager.h"
#include "shell/launch.h"
#include "shell/scene_loader.h"

#include "virtual_display.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {
using namespace platform;
using bench::StatusMiB;
using bench::TempDir;
using Clock = std::chrono::steady_clock;

constexpr int RATE = 48000;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())) - 1));
  return v[i];
}

// A scene to leave the Play scene for.
const SceneRegistration blank("PlayBenchBlank", [] { GameObject::Create("blank"); });

// The game's launch steps over a fresh engine, ads in test mode, "hollow hymn blue" selected.
void PrepareGame() {
  hymnal::GameConfig::ResetToDefaults();
  Nib::Audio::Reset();
  hymnal::PrepareLaunch();
  hymnal::IronSourceManager::Instance()->isTest = true;
  hymnal::GameConfig::SelectingModId = 0;
}

std::unique_ptr<Engine> HeadlessEngine(const std::string& dataDir, const std::string& record = "") {
  HeadlessOptions headless;
  headless.record.path = record;
  headless.fontPath = std::string(HYMNAL_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf";
  EngineOptions options;
  options.resourceDir = HYMNAL_RESOURCE_DIR;
  options.dataDir = dataDir;
  options.adsMode = "test";
  auto engine = std::make_unique<Engine>(MakeHeadlessBackend(headless), options);
  PrepareGame();
  return engine;
}

hymnal::PlaySceneController* Controller() {
  GameObject* o = GameObject::Find("PlaySceneController");
  return o ? o->GetComponent<hymnal::PlaySceneController>() : nullptr;
}

// ---- Scene open -------------------------------------------------------------------------

struct OpenFigures {
  std::vector<double> visits;           // ms from LoadAsyncScene to UnLoad
  std::vector<double> buildFrames;      // ms of the frame that builds the scene
  std::vector<double> characterFrames;  // ms of the frame that loads the figures and lowers the overlay
  bool streamed = false;
};

// Opens the Play scene through the switcher `count` times, each time from a blank scene whose
// assets the switcher's release has dropped, as a return from another scene does.
OpenFigures OpenVisits(Engine& engine, int count, bool keepPictures = true) {
  OpenFigures out;
  engine.LoadScene("PlayBenchBlank");
  engine.Step();
  hymnal::SceneLoader* loader = hymnal::SceneLoader::instance();
  for (int visit = 0; visit < count; ++visit) {
    loader->Load(nullptr);  // the overlay is up, as in a switch
    const auto t0 = Clock::now();
    loader->StartRoutine(loader->LoadAsyncScene("PlayScene"));
    double build = 0.0, characters = 0.0;
    int frames = 0;
    while (loader->isLoading && frames < 300) {
      const bool before = engine.activeSceneName() == "PlayScene";
      const auto f0 = Clock::now();
      engine.Step();
      const double f = Ms(Clock::now() - f0);
      if (!before && engine.activeSceneName() == "PlayScene") build = f;
      if (!loader->isLoading) characters = f;
      ++frames;
    }
    out.visits.push_back(Ms(Clock::now() - t0));
    out.buildFrames.push_back(build);
    out.characterFrames.push_back(characters);
    if (auto* c = Controller(); c && c->voice->clip()) out.streamed = c->voice->clip()->streamed();
    engine.LoadScene("PlayBenchBlank");
    engine.Step();
    SceneManager::UnloadUnusedAssets();
    if (!keepPictures) Resources::Get().UnloadAll();
  }
  return out;
}

void Report(benchmark::State& state, const OpenFigures& f, double minus) {
  std::vector<double> again(f.visits.begin() + 1, f.visits.end());
  for (double& v : again) v -= minus;
  state.counters["first_ms"] = f.visits.front() - minus;
  state.counters["again_median_ms"] = Percentile(again, 0.5);
  state.counters["again_max_ms"] = Percentile(again, 1.0);
  state.counters["first_build_frame_ms"] = f.buildFrames.front();
  state.counters["again_build_frame_ms"] =
      Percentile(std::vector<double>(f.buildFrames.begin() + 1, f.buildFrames.end()), 0.5);
  state.counters["character_frame_ms"] = Percentile(f.characterFrames, 1.0);
}

// Headless frames do not wait: the figure is the CPU of every frame of the switch.
void BM_PlaySceneOpenHeadless(benchmark::State& state) {
  const std::string dir = TempDir("hymnal_play_bench_open");
  auto engine = HeadlessEngine(dir);
  OpenFigures f, unshared;
  for (auto _ : state) {
    f = OpenVisits(*engine, 11);
    unshared = OpenVisits(*engine, 6, false);
  }
  Report(state, f, 0.0);
  // The same visits with every picture dropped after each, as before they were shared: each
  // decodes again (on the workers, ahead).
  state.counters["again_unshared_median_ms"] =
      Percentile(std::vector<double>(unshared.visits.begin() + 1, unshared.visits.end()), 0.5);
  state.SetLabel(std::string("CPU of the switch's frames; ") +
                 (f.streamed ? "tracks streamed" : "tracks resident"));
  engine.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlaySceneOpenHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Picture decoding ------------------------------------------------------------------------

// A character sheet (1908 x 3092) decoded as the game does, against libpng's simplified reader
// with every check on (how pictures were read before), in the same run.
void BM_PictureDecode(benchmark::State& state) {
  const std::string file = std::string(HYMNAL_RESOURCE_DIR) + "/Prefabs/Characters/Sheets/Prism3D_Blue.png";
  double ours = 0.0, simplified = 0.0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    Texture texture;
    if (!DecodeImage(file, texture, nullptr)) return state.SkipWithError("cannot decode the sheet");
    auto t1 = Clock::now();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, file.c_str());
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    auto t2 = Clock::now();
    ours += Ms(t1 - t0);
    simplified += Ms(t2 - t1);
    benchmark::DoNotOptimize(pixels.data());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["decode_ms"] = ours / n;
  state.counters["simplified_ms"] = simplified / n;
  state.counters["ratio"] = ours / simplified;
}
BENCHMARK(BM_PictureDecode)->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- Tap to sound, headless ----------------------------------------------------------------

Key LaneKey(int lane) {
  static const Key KEYS[4] = {Key::A, Key::S, Key::W, Key::D};
  return KEYS[lane & 3];
}

// Steps until the row waits for a tap and the tracks stand.
bool WaitForTap(Engine& engine, hymnal::PlaySceneController& c) {
  for (int i = 0; i < 120; ++i) {
    if (c.currentNoteIdx < static_cast<int>(c.currentListNotes.size()) && !c.voice->isPlaying()) return true;
    engine.Step();
  }
  return false;
}

void BM_PlayTapToSoundHeadless(benchmark::State& state) {
  const std::string dir = TempDir("hymnal_play_bench_tap");
  const std::string wav = dir + "/taps.wav";
  struct Tap {
    int64_t frameStart;
    double frameMs;
  };
  std::vector<Tap> taps;
  {
    auto engine = HeadlessEngine(dir, wav);
    engine->LoadScene("PlayScene");
    for (int i = 0; i < 20; ++i) engine->Step();
    hymnal::PlaySceneController* c = Controller();
    if (!c) {
      state.SkipWithError("the Play scene did not open");
      return;
    }
    for (auto _ : state) {
      if (!WaitForTap(*engine, *c)) {
        state.SkipWithError("the row never waited for a tap");
        break;
      }
      const Key key = LaneKey(c->currentListNotes[static_cast<size_t>(c->currentNoteIdx)].direct);
      engine->InjectEvent({InputEventType::KeyDown, key});
      const int64_t start = engine->mixer().framesRendered();
      const auto t0 = Clock::now();
      engine->Step();
      const double ms = Ms(Clock::now() - t0);
      taps.push_back({start, ms});
      state.SetIterationTime(ms / 1000.0);
      engine->InjectEvent({InputEventType::KeyUp, key});
      engine->Step();
    }
  }
  // The recording holds every rendered frame from the start: find each slice's first sample.
  SF_INFO info{};
  SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
  if (!file) {
    state.SkipWithError("no recording");
    return;
  }
  std::vector<float> mix(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_readf_float(file, mix.data(), info.frames);
  sf_close(file);
  std::vector<double> offsets, frames;
  for (const Tap& t : taps) {
    for (int64_t i = t.frameStart; i < std::min<int64_t>(info.frames, t.frameStart + RATE / 5); ++i) {
      if (std::fabs(mix[static_cast<size_t>(i * info.channels)]) > 1e-4f) {
        offsets.push_back(1000.0 * static_cast<double>(i - t.frameStart) / RATE);
        break;
      }
    }
    frames.push_back(t.frameMs);
  }
  state.counters["taps_heard"] = static_cast<double>(offsets.size());
  state.counters["offset_median_ms"] = Percentile(offsets, 0.5);
  state.counters["offset_max_ms"] = Percentile(offsets, 1.0);
  state.counters["frame_median_ms"] = Percentile(frames, 0.5);
  state.counters["frame_max_ms"] = Percentile(frames, 1.0);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayTapToSoundHeadless)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Tap to sound, in a window ---------------------------------------------------------------

struct WindowProbe {
  std::atomic<double> keyStamp{-1.0};  // timestamp of the press whose slice is awaited
  std::atomic<double> rendered{-1.0};  // seconds from that stamp to the slice's first sample
  std::atomic<int> bufferFrames{0};
  double seenAt = 0.0;  // game thread: stamp -> the Update that read the press
};
WindowProbe windowProbe;

// Reads the press the Play scene reacts to in the same frame (it runs after the controller).
class PressProbe : public Component {
 public:
  void Update() override {
    for (Key k : {Key::A, Key::S, Key::W, Key::D}) {
      if (!Input::GetKeyDown(k)) continue;
      const double stamp = Input::KeyDownTimestamp(k);
      windowProbe.seenAt = Engine::Current().backend().RealTime() - stamp;
      windowProbe.keyStamp.store(stamp);
    }
  }
};

void OnWindowAudio(const float* samples, int frames, double when) {
  windowProbe.bufferFrames.store(frames);
  const double stamp = windowProbe.keyStamp.load();
  if (stamp < 0) return;
  for (int i = 0; i < frames; ++i) {
    if (std::fabs(samples[2 * i]) > 1e-4f) {
      windowProbe.rendered.store(when + static_cast<double>(i) / RATE - stamp);
      windowProbe.keyStamp.store(-1.0);
      return;
    }
  }
}

SDL_Scancode LaneScancode(int lane) {
  static const SDL_Scancode CODES[4] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_D};
  return CODES[lane & 3];
}

void PushKey(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

// The game in a 540 x 960 window, audio through the disk driver, ads in test mode.
std::unique_ptr<Engine> WindowEngine(const std::string& dataDir, void (*audioTap)(const float*, int, double)) {
  SdlOptions sdl;
  sdl.width = 540;
  sdl.height = 960;
  sdl.fontPath = std::string(HYMNAL_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf";
  if (audioTap) sdl.audioTap = audioTap;
  std::string error;
  auto backend = MakeSdlBackend(sdl, &error);
  if (!backend) return nullptr;
  EngineOptions options;
  options.resourceDir = HYMNAL_RESOURCE_DIR;
  options.dataDir = dataDir;
  options.adsMode = "test";
  auto engine = std::make_unique<Engine>(std::move(backend), options);
  PrepareGame();
  return engine;
}

void BM_PlayTapToSoundWindow(benchmark::State& state) {
  VirtualDisplay::Driver();
  const std::string dir = TempDir("hymnal_play_bench_window");
  auto engine = WindowEngine(dir, &OnWindowAudio);
  if (!engine) {
    state.SkipWithError("no window opens");
    return;
  }
  engine->LoadScene("PlayScene");
  for (int i = 0; i < 30; ++i) engine->Step();  // figures loaded, device running
  hymnal::PlaySceneController* c = Controller();
  if (!c) {
    state.SkipWithError("the Play scene did not open");
    return;
  }
  GameObject::Create("PressProbe")->AddComponent<PressProbe>();

  // Keys pressed from another thread at a random moment of the frame.
  std::atomic<int> want{-1};
  std::atomic<bool> stop{false};
  std::thread presser([&] {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pause(5000, 40000);  // microseconds
    while (!stop.load()) {
      const int lane = want.exchange(-1);
      if (lane < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
      PushKey(SDL_KEYDOWN, LaneScancode(lane));
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
      PushKey(SDL_KEYUP, LaneScancode(lane));
    }
  });

  std::vector<double> rendered, seen;
  for (auto _ : state) {
    if (!WaitForTap(*engine, *c)) {
      state.SkipWithError("the row never waited for a tap");
      break;
    }
    for (int i = 0; i < 2; ++i) engine->Step();  // the pause has reached the device
    windowProbe.rendered.store(-1.0);
    want.store(c->currentListNotes[static_cast<size_t>(c->currentNoteIdx)].direct);
    int frames = 0;
    while (windowProbe.rendered.load() < 0 && frames < 60) {
      engine->Step();
      ++frames;
    }
    const double r = windowProbe.rendered.load();
    if (r < 0) {
      state.SkipWithError("a tap made no sound");
      break;
    }
    rendered.push_back(r);
    seen.push_back(windowProbe.seenAt);
    state.SetIterationTime(r);
  }
  stop.store(true);
  presser.join();

  const double buffer = static_cast<double>(windowProbe.bufferFrames.load()) / RATE;
  state.counters["buffer_frames"] = windowProbe.bufferFrames.load();
  state.counters["rendered_median_ms"] = 1000 * Percentile(rendered, 0.5);
  state.counters["rendered_max_ms"] = 1000 * Percentile(rendered, 1.0);
  state.counters["seen_median_ms"] = 1000 * Percentile(seen, 0.5);
  state.counters["played_median_ms"] = 1000 * (Percentile(rendered, 0.5) + buffer);
  state.counters["played_max_ms"] = 1000 * (Percentile(rendered, 1.0) + buffer);
  state.SetLabel(VirtualDisplay::Driver() + ", disk audio, 30 fps");
  engine.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayTapToSoundWindow)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// In a window at the game's 30 frames a second: wall time minus the 0.5 s character delay.
void BM_PlaySceneOpenWindow(benchmark::State& state) {
  VirtualDisplay::Driver();
  const std::string dir = TempDir("hymnal_play_bench_open_window");
  auto engine = WindowEngine(dir, nullptr);
  if (!engine) {
    state.SkipWithError("no window opens");
    return;
  }
  OpenFigures f;
  for (auto _ : state) f = OpenVisits(*engine, 11);
  Report(state, f, 1000.0 * hymnal::PlaySceneController::CHARACTER_DELAY);
  state.SetLabel(VirtualDisplay::Driver() + ", 30 fps, minus the 0.5 s delay");
  engine.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlaySceneOpenWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Memory ---------------------------------------------------------------------------------

// The measure runs in a fresh copy of this program, so that what earlier benchmarks left in
// the heap neither counts nor gets reused: the copy writes "before peak" (MiB) to the file
// named by HYMNAL_PLAY_MEMORY_OUT.
constexpr const char* MEMORY_OUT = "HYMNAL_PLAY_MEMORY_OUT";

void MeasureSceneMemory(benchmark::State& state);

void BM_PlaySceneMemory(benchmark::State& state) {
  if (std::getenv(MEMORY_OUT)) {
    MeasureSceneMemory(state);
    return;
  }
  const std::string out = TempDir("hymnal_play_bench_memory_out") + "/figures";
  for (auto _ : state) {
    if (!bench::RunFreshCopy("^BM_PlaySceneMemory", {{MEMORY_OUT, out}})) {
      state.SkipWithError("the measuring copy did not run");
      return;
    }
  }
  double before = -1.0, peak = -1.0;
  std::ifstream in(out);
  in >> before >> peak;
  double pictures = 0.0;
  size_t bytes = 0;
  std::string path;
  while (in >> bytes && std::getline(in >> std::ws, path)) {
    pictures += static_cast<double>(bytes) / (1 << 20);
    if (std::getenv("HYMNAL_PLAY_MEMORY_LIST"))
      std::fprintf(stderr, "%8.2f MiB  %s\n", bytes / 1048576.0, path.c_str());
  }
  if (peak < 0) {
    state.SkipWithError("no figures from the measuring copy");
    return;
  }
  state.counters["before_MiB"] = before;
  state.counters["peak_MiB"] = peak;
  state.counters["scene_MiB"] = peak - before;
  state.counters["pictures_MiB"] = pictures;
  state.SetLabel("a fresh process: peak since the scene opened, and what the scene added");
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(out).parent_path(), ec);
}

void MeasureSceneMemory(benchmark::State& state) {
  const std::string dir = TempDir("hymnal_play_bench_memory");
  auto engine = HeadlessEngine(dir);
  engine->LoadScene("PlayBenchBlank");
  engine->Step();
  SceneManager::UnloadUnusedAssets();
  const double before = StatusMiB("VmRSS");
  // Start the high-water mark over from here.
  const bool reset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
  auto seconds = [&engine](double s) {
    for (int i = 0; i < static_cast<int>(s * 30); ++i) engine->Step();
  };
  auto tap = [&engine](Key k) {
    engine->InjectEvent({InputEventType::KeyDown, k});
    engine->Step();
    engine->InjectEvent({InputEventType::KeyUp, k});
    engine->Step();
  };
  for (auto _ : state) {
    // Auto-play through the rows, pause (and reload the figures), a swap, the voice pad, back.
    engine->LoadScene("PlayScene");
    seconds(1.0);
    tap(Key::Space);
    seconds(12.0);
    tap(Key::Space);
    if (auto* c = Controller()) {
      c->OnSwapCharClick();
      seconds(0.5);
      c->test1Toggle->SetIsOn(true);
      for (Key k : {Key::A, Key::S, Key::W, Key::D}) {
        tap(k);
        seconds(0.2);
      }
      c->test1Toggle->SetIsOn(false);
    }
    seconds(0.5);
    tap(Key::Space);
    seconds(5.0);
  }
  const double peak = StatusMiB("VmHWM");
  std::ofstream outFile(std::getenv(MEMORY_OUT));
  outFile << before << " " << (reset ? peak : -1.0) << "\n";
  // The pictures the scene holds at the end, by file, for the breakdown.
  for (const PictureCache::Entry& e : Resources::Get().pictures().Entries())
    outFile << e.bytes << " " << e.path << "\n";
  engine.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlaySceneMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
