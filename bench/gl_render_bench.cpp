// For comparison with the offscreen renderers: the same draw lists drawn by SdlDraw on SDL's own
// OpenGL renderer, on an offscreen EGL context (SDL's "offscreen" video driver) that Mesa's
// llvmpipe rasterises on the CPU, and read back with SDL_RenderReadPixels, at 1080x1920:
//   battle: the densest 10 s of the "hollow hymn blue" battle (600 frames at 60 a second) with a
//     player hitting every note, as bench/battle_bench.cpp steps it;
//   crowd: VideoCapXX with 100 copies singing, as bench/capture_bench.cpp opens it (300 frames).
// Milliseconds a frame (drawn to the end, glFinish, and read back; "read" is the read-back
// alone), median and p99, with LP_NUM_THREADS=8 and =1, and whether the pictures' bytes are the
// same across thread counts and across two runs.
//
// Each measure runs in a fresh copy of this program, since llvmpipe reads LP_NUM_THREADS once
// when it starts; it skips itself, saying why, when no GL context can be made. With
// HYMNAL_GL_BENCH_PICTURES=DIR the last picture of each scene is left in DIR.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include "battle/battle_scene_controller.h"
#include "battle/game_utils_screen.h"
#include "battle/note_item.h"
#include "battle/note_spawn_controller.h"
#include "capture/video_cap_xx.h"
#include "config/game_config.h"
#include "nib/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_draw.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/object_path.h"
#include "platform/render/draw_list.h"
#include "services/iron_source_manager.h"
#include "shell/launch.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace hymnal;
using platform::Engine;
using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 1080, HEIGHT = 1920;
constexpr const char* OUT_ENV = "HYMNAL_GL_BENCH_OUT";
// A folder: each scene's last picture is left there as <scene>.rgba (1080x1920, RGBA8), to look at.
constexpr const char* PICTURE_ENV = "HYMNAL_GL_BENCH_PICTURES";
const std::string FONT = std::string(HYMNAL_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf";

std::string TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "hymnal-gl-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

std::unique_ptr<Engine> MakeEngine(const std::string& dataDir) {
  platform::HeadlessOptions headless;
  headless.screen = {WIDTH, HEIGHT};
  headless.fontPath = FONT;
  platform::EngineOptions options;
  options.resourceDir = HYMNAL_RESOURCE_DIR;
  options.dataDir = dataDir;
  options.adsMode = "test";
  return std::make_unique<Engine>(platform::MakeHeadlessBackend(headless), options);
}

// The battle as bench/battle_bench.cpp runs it: the densest 10 s of the player's notes, seeked
// to 1.5 s before, 90 frames for the notes in flight to come in, then a player pressing each
// note on the frame it is nearest the line.
struct Battle {
  std::unique_ptr<Engine> engine;
  BattleSceneController* c = nullptr;
  bench::BattlePlayer player{nullptr};

  explicit Battle(const std::string& dataDir) : engine(MakeEngine(dataDir)) {
    GameConfig::ResetToDefaults();
    GameConfig::SelectingModId = 0;
    engine->LoadScene("BattleScene");
    c = platform::FindByPath("Canvas/BattleSceneController")->GetComponent<BattleSceneController>();
    player = bench::BattlePlayer(c);
    player.SeekTo(*engine, player.DensestWindow());
    for (int i = 0; i < 90; ++i) engine->Step();
  }
  void Step() {
    player.Press(*engine);
    engine->Step();
  }
};

// The crowd as bench/capture_bench.cpp opens it: 100 copies, Space to start, a second for every
// copy to pose.
std::unique_ptr<Engine> Crowd(const std::string& dataDir) {
  platform::HeadlessOptions headless;
  headless.screen = {WIDTH, HEIGHT};
  headless.fontPath = FONT;
  auto engine = bench::GameEngine(dataDir, headless);
  bench::StartCrowd(*engine, 100, 30);
  return engine;
}

uint64_t Hash(const std::vector<uint8_t>& bytes, uint64_t h) {
  for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    h = (h ^ w) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  return h;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// In the measuring copy: draws both scenes and writes "ok <renderer>", then per scene
// "<name> <median> <p99> <read median> <hash>", to the file named by OUT_ENV.
void Measure(std::ostream& out) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    out << "skip SDL's offscreen video driver does not start: " << SDL_GetError() << "\n";
    return;
  }
  SDL_Window* window = SDL_CreateWindow("gl bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = nullptr;
  SDL_RendererInfo info{};
  for (const char* driver : {"opengl", "opengles2"}) {
    if (!window) break;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && std::strstr(info.name, "opengl")) break;
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (!renderer) {
    out << "skip no OpenGL renderer on an offscreen EGL context: " << SDL_GetError() << "\n";
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  if (w != WIDTH || h != HEIGHT) {
    out << "skip the GL surface is " << w << "x" << h << ", not " << WIDTH << "x" << HEIGHT << "\n";
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  // So the drawing is done before the read-back is timed.
  const auto glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  out << "ok " << info.name << "\n";
  std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
  auto run = [&](const char* name, int frames, const std::function<void()>& step, Engine& engine) {
    platform::SdlDraw draw(renderer, FONT);
    platform::DrawList list;
    std::vector<double> total, read;
    uint64_t hash = 0xcbf29ce484222325ull;
    for (int f = 0; f < frames; ++f) {
      step();
      engine.BuildDrawList(list);
      const auto t0 = Clock::now();
      draw.Draw(list);
      SDL_RenderFlush(renderer);
      if (glFinish) glFinish();
      const auto t1 = Clock::now();
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), WIDTH * 4);
      const auto t2 = Clock::now();
      total.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
      read.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
      hash = Hash(pixels, hash);
    }
    if (const char* keep = std::getenv(PICTURE_ENV))
      std::ofstream(std::string(keep) + "/" + name + ".rgba", std::ios::binary)
          .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    out << name << " " << Percentile(total, 0.5) << " " << Percentile(total, 0.99) << " " << Percentile(read, 0.5)
        << " " << hash << "\n";
  };
  {
    const std::string dir = TempDir();
    Battle battle(dir);
    run(
        "battle", 600, [&] { battle.Step(); }, *battle.engine);
    battle.engine.reset();
    std::filesystem::remove_all(dir);
  }
  {
    const std::string dir = TempDir();
    auto engine = Crowd(dir);
    run(
        "crowd", 300, [&] { engine->Step(); }, *engine);
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

struct Figures {
  std::string skip, renderer;
  std::map<std::string, std::array<double, 3>> times;  // median, p99, read median
  std::map<std::string, std::string> hashes;
};

// Runs the measure in a fresh copy of this program with LP_NUM_THREADS=threads.
Figures RunCopy(int threads, const std::string& filter) {
  Figures f;
  const std::string dir = TempDir(), out = dir + "/figures";
  const bool ran = bench::RunFreshCopy(filter, {{OUT_ENV, out},
                                                {"SDL_VIDEODRIVER", "offscreen"},
                                                {"SDL_AUDIODRIVER", "dummy"},
                                                {"LP_NUM_THREADS", std::to_string(threads)}});
  if (!ran) {
    f.skip = "the measuring copy did not run to its end";
  } else {
    std::ifstream in(out);
    std::string word;
    in >> word;
    if (word == "skip") {
      std::getline(in, f.skip);
    } else if (word == "ok") {
      in >> f.renderer;
      std::string name;
      double median, p99, read;
      std::string hash;
      while (in >> name >> median >> p99 >> read >> hash) {
        f.times[name] = {median, p99, read};
        f.hashes[name] = hash;
      }
    } else {
      f.skip = "no figures from the measuring copy";
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return f;
}

void BM_GlRender(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const std::string filter = "^BM_GlRender/lp_threads:" + std::to_string(threads) + "/";
  if (const char* out = std::getenv(OUT_ENV)) {
    std::ofstream file(out);
    for (auto _ : state) Measure(file);
    return;
  }
  static std::map<std::string, std::string> eightThreadHashes;
  Figures first, second;
  for (auto _ : state) {
    first = RunCopy(threads, filter);
    if (first.skip.empty()) second = RunCopy(threads, filter);
  }
  if (!first.skip.empty()) return state.SkipWithError(("GL comparison skipped:" + first.skip).c_str());
  state.SetLabel(first.renderer + " on offscreen EGL, llvmpipe");
  bool sameRuns = first.hashes == second.hashes;
  for (const auto& [name, t] : first.times) {
    state.counters[name + "_median_ms"] = t[0];
    state.counters[name + "_p99_ms"] = t[1];
    state.counters[name + "_read_ms"] = t[2];
  }
  state.counters["same_bytes_next_run"] = sameRuns ? 1 : 0;
  if (threads == 8) {
    eightThreadHashes = first.hashes;
  } else if (!eightThreadHashes.empty()) {
    state.counters["same_bytes_as_8_threads"] = eightThreadHashes == first.hashes ? 1 : 0;
  }
}
BENCHMARK(BM_GlRender)->ArgName("lp_threads")->Arg(8)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
