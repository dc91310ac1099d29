// The battle: frame CPU of the densest 10 s of the "hollow hymn" battle, headless with every
// frame drawn (target <= 2 ms median), with a player hitting every note; heap allocations a
// frame in the note path once warm (target 0); the scene's opening, from entry to the loading
// overlay going down, less its fixed 0.5 s wait (target <= 50 ms after the first visit); the
// judgement's error against the press event's own time over 10,000 presses at random sub-frame
// moments (target max <= 1 ms); a press to the first presented frame with its receptor lit
// (target <= one frame).
//
// Allocations are counted by replacing the global operator new of this binary: each thread
// counts its own, so only the game thread's are read. To see where one comes from, run the
// benchmark under gdb with a breakpoint on AllocationInMeasuredFrame.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include "battle/battle_scene_controller.h"
#include "battle/game_utils_screen.h"
#include "battle/note_item.h"
#include "battle/note_spawn_controller.h"
#include "config/game_config.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/object_path.h"
#include "platform/render/draw_list.h"
#include "platform/util/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <random>
#include <vector>

// The replacements pair new with malloc and delete with free; inlined into this file the
// compiler sees only the free and takes it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local long long allocations = 0;
thread_local bool measuring = false;  // inside a frame whose allocations are counted
}  // namespace

__attribute__((noinline)) void AllocationInMeasuredFrame() { asm volatile(""); }

void* operator new(std::size_t size) {
  ++allocations;
  if (measuring) AllocationInMeasuredFrame();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace hymnal;
using platform::Engine;
using Clock = std::chrono::steady_clock;

constexpr platform::Key LANE_KEYS[4] = {platform::Key::A, platform::Key::S, platform::Key::W, platform::Key::D};

std::string TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "hymnal-bench-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  return made ? made : "/tmp";
}

struct Battle {
  std::string dataDir = TempDir();
  std::unique_ptr<Engine> engine;
  BattleSceneController* c = nullptr;

  explicit Battle(bool draw) {
    platform::HeadlessOptions headless;
    headless.drawEveryFrame = draw;
    headless.fontPath = std::string(HYMNAL_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf";
    platform::EngineOptions options;
    options.resourceDir = HYMNAL_RESOURCE_DIR;
    options.dataDir = dataDir;
    engine = std::make_unique<Engine>(platform::MakeHeadlessBackend(headless), options);
    GameConfig::ResetToDefaults();
    GameConfig::SelectingModId = 0;  // "hollow hymn blue": the hymn chart
    Open();
  }
  ~Battle() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  void Open() {
    engine->LoadScene("BattleScene");
    c = platform::FindByPath("Canvas/BattleSceneController")->GetComponent<BattleSceneController>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  float DensestWindow() const { return bench::BattlePlayer(c).DensestWindow(); }
  void SeekTo(float at) {
    player = bench::BattlePlayer(c);
    player.SeekTo(*engine, at);
  }
  // Presses each lane's first note on the frame it is nearest the line; holds until released.
  void Player() { player.Press(*engine); }
  bench::BattlePlayer player{nullptr};
};

// CPU time of the calling thread, ms: unlike the wall clock it leaves out the time the thread
// was not running (another process had the core, or it waited for a lock).
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Frame CPU over the densest 10 s (600 frames at 60 a second) with a player hitting every
// note: the frame alone (Arg 0), the frame and its draw list (Arg 1), and the frame drawn to
// pixels by the software renderer of the headless backend (Arg 2). Wall-clock median, p99 and
// worst frame, and the p99 of the game thread's own CPU time, which a busy machine disturbs
// less. The headless frame also mixes its 1/60 s of music, decoding the streamed tracks when
// the streaming thread is behind, as it always is at this pace.
void BM_BattleDensestFrames(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  Battle b(mode == 2);
  const float window = b.DensestWindow();
  std::vector<double> frames, cpu;
  platform::DrawList list;
  for (auto _ : state) {
    b.Open();
    b.SeekTo(window);
    b.Frames(90);  // the notes in flight come in
    for (int f = 0; f < 600; ++f) {
      b.Player();
      const double c0 = ThreadCpuMs();
      auto t0 = Clock::now();
      b.engine->Step();
      if (mode == 1) b.engine->BuildDrawList(list);
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      cpu.push_back(ThreadCpuMs() - c0);
    }
  }
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["max_ms"] = Percentile(frames, 1.0);
  state.counters["p99_cpu_ms"] = Percentile(cpu, 0.99);
  state.counters["health"] = b.c->health;
}
BENCHMARK(BM_BattleDensestFrames)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

// Heap allocations of the game thread a frame while notes spawn, fall and are missed, with no
// song playing and nothing drawn, after one pass of warm-up; and the same with the player's
// hits (judgement labels and their tweens, the delayed idle pose).
void BM_BattleNoteAllocations(benchmark::State& state) {
  const bool player = state.range(0) != 0;
  Battle b(false);
  const float window = b.DensestWindow();
  long long total = 0, worst = 0, frames = 0;
  for (auto _ : state) {
    b.Open();
    for (int pass = 0; pass < 2; ++pass) {  // the first pass warms pools, queues and routines
      b.SeekTo(window);
      for (platform::AudioSource* track : {b.c->voice, b.c->inst}) track->SetClip(nullptr);
      b.c->health = 1e6f;  // no loss
      b.Frames(90);
      for (int f = 0; f < 600; ++f) {
        if (player) b.Player();
        const long long before = allocations;
        measuring = pass == 1;
        b.engine->Step();
        measuring = false;
        const long long made = allocations - before;
        if (pass == 1) {
          total += made;
          worst = std::max(worst, made);
          ++frames;
        }
      }
      b.Frames(200);  // the last notes leave
    }
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(total) / static_cast<double>(frames) : 0.0;
  state.counters["worst_frame_allocs"] = static_cast<double>(worst);
}
BENCHMARK(BM_BattleNoteAllocations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Entry to the figures being in (the switcher's UnLoad), less the 0.5 s the scene waits for
// them: the CPU of the scene's layout, entry and LoadCharacter, after a first visit.
void BM_BattleSceneOpen(benchmark::State& state) {
  Battle b(false);
  b.Frames(40);  // the first visit loads and caches everything
  std::vector<double> opens;
  for (auto _ : state) {
    auto t0 = Clock::now();
    b.Open();
    while (b.c->listDadName.empty()) b.engine->Step();
    opens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["median_ms"] = Percentile(opens, 0.5);
  state.counters["max_ms"] = Percentile(opens, 1.0);
}
BENCHMARK(BM_BattleSceneOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// Presses at random sub-frame moments from -40 to +40 ms about a note's moment on the line,
// with the music playing, at 30 (Arg 30) and 60 (Arg 60) frames a second: the error of the
// judged time against the event's own time. The event's moment on the lane clock is taken from
// the frame the note was placed in, a few frames before the press, so the clock's smoothing
// between them counts too.
void BM_BattleJudgementError(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  Battle b(false);
  std::vector<double> errors;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> offset(-40.0, 40.0);
  for (auto _ : state) {
    b.engine->time().targetFrameRate = rate;
    b.c->song.bfNotes.clear();  // only the notes placed here
    while (!b.c->startGame) b.engine->Step();
    b.Frames(10);
    NoteSpawnController* s = b.c->noteSpawnController;
    const double dt = 1.0 / rate;
    const float line = -(GameUtils::GetScreeHeight() - 95.0f);
    for (int press = 0; press < 5000; ++press) {
      if (b.c->voice->time() > b.c->voice->clip()->length() - 5.0)
        for (platform::AudioSource* track : {b.c->voice, b.c->inst}) track->SetTime(1.0);
      s->Spawn(Note{});  // lane 0
      if (b.c->listNoteItem[0].empty()) break;
      NoteItem* note = b.c->listNoteItem[0].back();
      note->SetPosition(line + 80.0f);  // on the line 62.5 ms from now
      const double lineReal = b.engine->time().realtimeSinceStartup + (note->lineTime() - s->laneMs()) / 1000.0;
      const double want = offset(random);
      const double at = lineReal + want / 1000.0;
      while (b.engine->time().realtimeSinceStartup + dt <= at) b.engine->Step();
      b.engine->InjectEvent({platform::InputEventType::KeyDown, LANE_KEYS[0], {}, at});
      b.engine->Step();
      errors.push_back(std::fabs(b.c->lastErrorMs - want));
      b.engine->InjectEvent({platform::InputEventType::KeyUp, LANE_KEYS[0]});
      b.engine->Step();
      b.c->health = 5.0f;
    }
  }
  state.counters["presses"] = static_cast<double>(errors.size());
  state.counters["median_ms"] = Percentile(errors, 0.5);
  state.counters["max_ms"] = Percentile(errors, 1.0);
}
BENCHMARK(BM_BattleJudgementError)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

// A press at a random moment between two frames to the first presented frame that shows its
// receptor pressed, in real time of the frame clock, at 60 frames a second (every frame drawn).
void BM_BattlePressToLitReceptor(benchmark::State& state) {
  Battle b(true);
  std::vector<double> latencies;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> phase(0.0, 1.0);
  for (auto _ : state) {
    while (!b.c->startGame) b.engine->Step();
    const double dt = 1.0 / b.engine->time().targetFrameRate;
    for (int press = 0; press < 120; ++press) {
      const double at = b.engine->time().realtimeSinceStartup + phase(random) * dt;
      b.engine->InjectEvent({platform::InputEventType::KeyDown, LANE_KEYS[2], {}, at});
      int frames = 0;
      do {
        b.engine->Step();
        ++frames;
      } while (b.c->listNote[2]->currentState() != "Note0 2 click" && frames < 10);
      latencies.push_back((b.engine->time().realtimeSinceStartup - at) * 1000.0);
      b.engine->InjectEvent({platform::InputEventType::KeyUp, LANE_KEYS[2]});
      b.engine->Step();
    }
  }
  state.counters["frame_ms"] = 1000.0 / b.engine->time().targetFrameRate;
  state.counters["median_ms"] = Percentile(latencies, 0.5);
  state.counters["max_ms"] = Percentile(latencies, 1.0);
}
BENCHMARK(BM_BattlePressToLitReceptor)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
