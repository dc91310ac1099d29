// Resident memory of the "hollow hymn blue" battle (eight opponent swaps and one of the player)
// in a fresh process, headless, from the scene's entry to the song's end at 20 frames a second
// with the health held up (the swaps come at their notes; nothing is hit), the frames near a
// swap at real time and the others as fast as they go:
//   BM_BattleMemory/draw:0  the game alone; draw:1 every frame drawn by the offscreen renderer
// (at 5 frames a second, so the run stays short).
// "peak_MiB" is the high-water mark of the process since the battle opened, "before_MiB" its
// resident memory before, "end_MiB" at the song's end; "swap_frame_max_ms" the longest frame in
// which a figure swap came (it builds the figure), "frame_median_ms" the median of all frames
// and "play_frame_max_ms" the longest while the song plays. Before the table
// the run prints what the scene holds at the moment it holds the most decoded pixels: every picture by file and
// size, the song tracks, and the rest of the heap.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include "battle/battle_scene_controller.h"
#include "config/game_config.h"
#include "platform/animation/animation_set.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "platform/harness/object_path.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
using bench::StatusMiB;
using bench::TempDir;

using namespace hymnal;
using platform::Engine;

constexpr const char* MEMORY_OUT = "HYMNAL_BATTLE_MEMORY_OUT";
constexpr double MIB = 1024.0 * 1024.0;

const platform::SceneRegistration blank("BattleMemoryBenchBlank", [] { platform::GameObject::Create("blank"); });

// Every decoded picture the scene's objects and the controller hold, by resource path.
struct Pictures {
  std::map<const platform::Texture*, bool> textures;  // -> shown (held by an active object)
  void Add(const platform::SpritePtr& s, bool shown) {
    if (!s || !s->texture) return;
    auto [it, added] = textures.emplace(s->texture.get(), shown);
    if (!added) it->second = it->second || shown;
  }
  void Walk(platform::GameObject* o) {
    const bool shown = o->activeInHierarchy();
    for (const auto& c : o->components()) {
      if (auto* r = dynamic_cast<platform::SpriteRenderer*>(c.get())) Add(r->sprite, shown);
      if (auto* i = dynamic_cast<platform::Image*>(c.get())) Add(i->sprite, shown);
      if (auto* a = dynamic_cast<platform::Animator*>(c.get()); a && a->animationSet)
        for (const auto& st : a->animationSet->states)
          for (const auto& f : st.frames) Add(f, shown);
    }
    for (platform::Transform* child : o->transform()->children()) Walk(child->gameObject());
  }
  size_t Bytes() const {
    size_t n = 0;
    for (const auto& [t, shown] : textures) n += t->rgba.size();
    return n;
  }
};

Pictures HeldPictures(const BattleSceneController& c) {
  Pictures p;
  for (platform::GameObject* root : platform::World::Current().roots()) p.Walk(root);
  for (const auto& s : c.listSpriteStart) p.Add(s, false);
  for (const auto& s : c.listEatEffectSprite) p.Add(s, false);
  return p;
}

std::string Breakdown(const BattleSceneController& c, const Pictures& p) {
  std::ostringstream out;
  struct Row {
    size_t count = 0, bytes = 0, shownBytes = 0;
    int w = 0, h = 0;
  };
  // Pictures of one folder with one size are one row ("Prefabs/Skin/Notes/ x44 ...").
  std::map<std::string, Row> rows;
  for (const auto& [t, shown] : p.textures) {
    const std::string folder = t->path.substr(0, t->path.find_last_of('/') + 1);
    const bool many = folder.find("Skin/") != std::string::npos;
    Row& r = rows[many ? folder + "*" : t->path];
    ++r.count;
    r.bytes += t->rgba.size();
    if (shown) r.shownBytes += t->rgba.size();
    r.w = t->width;
    r.h = t->height;
  }
  char line[256];
  out << "decoded pictures held by the battle:\n";
  for (const auto& [name, r] : rows) {
    std::snprintf(line, sizeof line, "  %-48s x%-3zu %5dx%-5d %7.1f MiB (shown %5.1f)\n", name.c_str(), r.count,
                  r.w, r.h, double(r.bytes) / MIB, double(r.shownBytes) / MIB);
    out << line;
  }
  std::snprintf(line, sizeof line, "  %-48s      %11s %7.1f MiB\n", "all pictures", "", double(p.Bytes()) / MIB);
  out << line;
  for (const platform::AudioSource* track : {c.voice, c.inst}) {
    const platform::AudioClip* clip = track->clip().get();
    if (!clip) continue;
    std::snprintf(line, sizeof line, "  track %-42s %s, %.0f s\n", clip->name().c_str(),
                  clip->streamed() ? "streamed" : "decoded", clip->length());
    out << line;
  }
  const struct mallinfo2 heap = mallinfo2();
  std::snprintf(line, sizeof line, "  heap in use %.1f MiB, of which not pictures %.1f MiB; resident %.1f MiB\n",
                double(heap.uordblks + heap.hblkhd) / MIB, double(heap.uordblks + heap.hblkhd - p.Bytes()) / MIB,
                StatusMiB("VmRSS"));
  out << line;
  return out.str();
}

void MeasureBattle(bool draw) {
  const std::string dir = TempDir("hymnal_battle_memory_bench");
  platform::HeadlessOptions headless;
  headless.drawEveryFrame = draw;
  headless.fontPath = std::string(HYMNAL_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf";
  platform::EngineOptions options;
  options.resourceDir = HYMNAL_RESOURCE_DIR;
  options.dataDir = dir;
  auto engine = std::make_unique<Engine>(platform::MakeHeadlessBackend(headless), options);
  GameConfig::ResetToDefaults();
  GameConfig::SelectingModId = 0;
  engine->LoadScene("BattleMemoryBenchBlank");
  engine->Step();
  const double before = StatusMiB("VmRSS");
  const bool reset = static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");

  engine->LoadScene("BattleScene");
  auto* c = platform::FindByPath("Canvas/BattleSceneController")->GetComponent<BattleSceneController>();
  const int rate = draw ? 5 : 20;
  engine->time().targetFrameRate = rate;
  std::string worst;
  size_t worstBytes = 0;
  int frames = 0;
  std::vector<double> frameMs;
  double swapFrameMax = 0.0, playFrameMax = 0.0;
  // The frames near a swap keep real time, as in the game, so that the decode ahead has the
  // time it has there; the others run as fast as they go.
  std::vector<float> swaps;
  for (const auto* notes : {&c->song.dadNotes, &c->song.bfNotes})
    for (const Note& n : *notes)
      if (!n.charToSwap.empty()) swaps.push_back(n.time);
  auto nearSwap = [&] {
    return std::any_of(swaps.begin(), swaps.end(), [&](float t) {
      return c->time >= t - BattleSceneController::SWAP_AHEAD_MS - 500.0f && c->time <= t + 500.0f;
    });
  };
  // Up to the song's end (the win), or 12 minutes at most.
  while (!c->winCanvas->activeSelf() && frames < 12 * 60 * rate) {
    const int dad = c->dadIdx, bf = c->bfIdx;
    const auto t0 = std::chrono::steady_clock::now();
    if (nearSwap()) std::this_thread::sleep_until(t0 + std::chrono::microseconds(1000000 / rate));
    const auto t1 = std::chrono::steady_clock::now();
    engine->Step();
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count());
    if (c->dadIdx != dad || c->bfIdx != bf) swapFrameMax = std::max(swapFrameMax, frameMs.back());
    if (c->startGame) playFrameMax = std::max(playFrameMax, frameMs.back());
    c->health = 5.0f;
    if (++frames % rate) continue;
    Pictures p = HeldPictures(*c);
    if (p.Bytes() > worstBytes || worst.empty()) {
      worstBytes = p.Bytes();
      worst = Breakdown(*c, p);
    }
  }
  const double end = StatusMiB("VmRSS");
  const double peak = StatusMiB("VmHWM");
  std::sort(frameMs.begin(), frameMs.end());
  const double median = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
  std::ofstream(std::getenv(MEMORY_OUT))
      << before << " " << (reset ? peak : -1.0) << " " << end << " " << frames / rate << " " << swapFrameMax << " "
      << median << " " << playFrameMax << "\n"
      << worst;
  engine.reset();
  std::filesystem::remove_all(dir);
}

void BM_BattleMemory(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  if (std::getenv(MEMORY_OUT)) {
    for (auto _ : state) MeasureBattle(draw);
    return;
  }
  const std::string out = TempDir("hymnal_battle_memory_out") + "/figures";
  const std::string filter = "^BM_BattleMemory/draw:" + std::to_string(draw) + "/";
  for (auto _ : state) {
    if (!bench::RunFreshCopy(filter, {{MEMORY_OUT, out}}))
      return state.SkipWithError("the measuring copy did not run");
  }
  double before = -1.0, peak = -1.0, end = -1.0, seconds = 0.0, swapFrame = 0.0, median = 0.0, playMax = 0.0;
  std::ifstream in(out);
  in >> before >> peak >> end >> seconds >> swapFrame >> median >> playMax;
  if (peak < 0) return state.SkipWithError("no figures from the measuring copy");
  std::string breakdown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::printf("BM_BattleMemory/draw:%d, %.0f s of song%s", int(draw), seconds, breakdown.c_str());
  std::fflush(stdout);
  state.counters["before_MiB"] = before;
  state.counters["peak_MiB"] = peak;
  state.counters["end_MiB"] = end;
  state.counters["swap_frame_max_ms"] = swapFrame;
  state.counters["frame_median_ms"] = median;
  state.counters["play_frame_max_ms"] = playMax;
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(out).parent_path(), ec);
}
BENCHMARK(BM_BattleMemory)->ArgName("draw")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
