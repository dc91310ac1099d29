// Drawing frames to pixels at 1080x1920: the same draw lists by SDL's software renderer on a
// memory surface (the path the game drew with before) and by the game's own rasteriser
// (OffscreenRenderer), median and p99 ms of each and the ratio, in one run. The lists are taken
// from the densest 10 s of the "hollow hymn blue" battle (every 10th frame), the crowd capture
// at 100 copies (60 frames while it sings) and the Play scene (30 frames). Arg 1 is the number
// of threads of the rasteriser (0: its default). Targets (eight cores): battle <= 4 ms with the
// game step (see BM_BattleDensestFrames Arg 2), crowd <= 8 ms.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include "battle/battle_scene_controller.h"
#include "battle/note_spawn_controller.h"
#include "capture/video_cap_xx.h"
#include "config/game_config.h"
#include "nib/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/backend/sdl/sdl_draw.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/object_path.h"
#include "platform/input/input.h"
#include "services/iron_source_manager.h"
#include "shell/launch.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
using namespace platform;
using bench::GameEngine;
using bench::TempDir;
using Clock = std::chrono::steady_clock;

const std::string FONT = std::string(HYMNAL_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf";

void Take(Engine& engine, int frames, int every, std::vector<DrawList>& out) {
  for (int f = 0; f < frames; ++f) {
    engine.Step();
    if (f % every != 0) continue;
    out.emplace_back();
    engine.BuildDrawList(out.back());
  }
}

std::vector<DrawList> BattleLists() {
  std::vector<DrawList> lists;
  const std::string dir = TempDir("hymnal_render_bench_battle");
  {
    auto engine = GameEngine(dir);
    engine->LoadScene("BattleScene");
    auto* c = FindByPath("Canvas/BattleSceneController")->GetComponent<hymnal::BattleSceneController>();
    bench::BattlePlayer player(c);
    player.SeekTo(*engine, player.DensestWindow());
    c->health = 1e6f;
    for (int i = 0; i < 90; ++i) engine->Step();
    Take(*engine, 600, 10, lists);
  }
  std::filesystem::remove_all(dir);
  return lists;
}

std::vector<DrawList> CrowdLists() {
  std::vector<DrawList> lists;
  const std::string dir = TempDir("hymnal_render_bench_crowd");
  {
    auto engine = GameEngine(dir);
    bench::StartCrowd(*engine, 100, 29);
    Take(*engine, 60, 1, lists);
  }
  std::filesystem::remove_all(dir);
  return lists;
}

std::vector<DrawList> PlayLists() {
  std::vector<DrawList> lists;
  const std::string dir = TempDir("hymnal_render_bench_play");
  {
    auto engine = GameEngine(dir);
    engine->LoadScene("PlayScene");
    for (int i = 0; i < 40; ++i) engine->Step();
    Take(*engine, 30, 1, lists);
  }
  std::filesystem::remove_all(dir);
  return lists;
}

const std::vector<DrawList>& Lists(int scene) {
  static std::map<int, std::vector<DrawList>> cache;
  auto it = cache.find(scene);
  if (it != cache.end()) return it->second;
  return cache[scene] = scene == 0 ? BattleLists() : scene == 1 ? CrowdLists() : PlayLists();
}

// SDL's software renderer on a memory surface, read back as the old offscreen path did.
struct SdlSoftware {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlDraw> draw;
  SdlSoftware(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer) draw = std::make_unique<SdlDraw>(renderer, FONT);
  }
  ~SdlSoftware() {
    draw.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  void Render(const DrawList& list, std::vector<uint8_t>& rgba) {
    draw->Draw(list);
    SDL_RenderFlush(renderer);
    const size_t rowBytes = static_cast<size_t>(surface->w) * 4;
    rgba.resize(rowBytes * static_cast<size_t>(surface->h));
    for (int y = 0; y < surface->h; ++y)
      std::memcpy(rgba.data() + rowBytes * static_cast<size_t>(y),
                  static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(surface->pitch) * y,
                  rowBytes);
  }
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

template <typename F>
double Ms(F&& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_RenderFrames(benchmark::State& state) {
  const std::vector<DrawList>& lists = Lists(static_cast<int>(state.range(0)));
  if (lists.empty() || lists[0].width <= 0) return state.SkipWithError("no frames");
  SdlSoftware sdl(lists[0].width, lists[0].height);
  if (!sdl.draw) return state.SkipWithError("no software renderer");
  OffscreenRenderer ours(FONT, static_cast<int>(state.range(1)));
  std::vector<uint8_t> pixels;
  for (const DrawList& list : lists) {  // textures and strings in their caches
    sdl.Render(list, pixels);
    ours.RenderToPixels(list, pixels);
  }
  std::vector<double> before, after;
  for (auto _ : state) {
    for (const DrawList& list : lists) {
      before.push_back(Ms([&] { sdl.Render(list, pixels); }));
      after.push_back(Ms([&] { ours.RenderToPixels(list, pixels); }));
    }
  }
  state.counters["items"] = static_cast<double>(lists[lists.size() / 2].items.size());
  state.counters["sdl_median_ms"] = Percentile(before, 0.5);
  state.counters["sdl_p99_ms"] = Percentile(before, 0.99);
  state.counters["median_ms"] = Percentile(after, 0.5);
  state.counters["p99_ms"] = Percentile(after, 0.99);
  state.counters["speedup"] = Percentile(before, 0.5) / std::max(1e-9, Percentile(after, 0.5));
}
// Scene (0 battle, 1 crowd of 100, 2 Play scene), rasteriser threads (0: default).
BENCHMARK(BM_RenderFrames)
    ->ArgNames({"scene", "threads"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({0, 4})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The crowd capture at 100 copies, every frame drawn by the headless backend: the frame's step
// and its drawing to pixels together (target <= 8 ms median on eight cores).
void BM_CrowdFrameDrawn(benchmark::State& state) {
  const std::string dir = TempDir("hymnal_render_bench_crowd_drawn");
  HeadlessOptions headless;
  headless.drawEveryFrame = true;
  auto engine = GameEngine(dir, headless);
  bench::StartCrowd(*engine, 100, 29);
  std::vector<double> frames;
  for (auto _ : state) frames.push_back(Ms([&] { engine->Step(); }));
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  engine.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CrowdFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
