// Battle replays: the size of a replay file a minute of play, and how fast a replay plays back
// headless without drawing.
//   BM_ReplayFileSize      the "stray echo" battle (94 s, 241 notes) played to its end by a
//                          player who presses every note on the frame nearest the line and
//                          holds the long ones; "bytes" is its replay file, "bytes_per_minute"
//                          that over the minutes of song played, "events" its presses and releases
//                          (the header's ~330 bytes included in "bytes_per_event").
//   BM_ReplayPlayback      that replay played back from the battle's entry to its result, headless
//                          at 60 frames a second without drawing: "fps" is frames a second of wall
//                          time, "speed" the song time played a second of wall time.
#include <benchmark/benchmark.h>

#include "bench_scenes.h"

#include "battle/battle_scene_controller.h"
#include "battle/note_spawn_controller.h"
#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/object_path.h"
#include "replay/replay_file.h"
#include "replay/replay_queue.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace hymnal;
using Clock = std::chrono::steady_clock;

constexpr int STRAY_ECHO = 12;
constexpr int MAX_FRAMES = 60 * 150;

BattleSceneController* OpenBattle(platform::Engine& engine) {
  GameConfig::SelectingModId = STRAY_ECHO;
  engine.LoadScene("BattleScene");
  return platform::FindByPath("Canvas/BattleSceneController")->GetComponent<BattleSceneController>();
}

bool Ended(const BattleSceneController* c) { return c->winCanvas->activeSelf() || c->loseCanvas->activeSelf(); }

// The replay of a whole battle, made once; kept in its own folder for the playback.
struct PlayedBattle {
  std::string dataDir = bench::TempDir("hymnal-bench-replay");
  std::string path;
  double songMinutes = 0.0;

  PlayedBattle() {
    auto engine = bench::GameEngine(dataDir);
    BattleSceneController* c = OpenBattle(*engine);
    bench::BattlePlayer player(c);
    for (int frame = 0; frame < MAX_FRAMES && !Ended(c); ++frame) {
      player.Press(*engine);
      engine->Step();
    }
    songMinutes = c->noteSpawnController->SongTime() / 60000.0;
    path = c->replayPath();
  }
};

const PlayedBattle& Played() {
  static const PlayedBattle played;
  return played;
}

void BM_ReplayFileSize(benchmark::State& state) {
  const PlayedBattle& played = Played();
  std::string error;
  const auto replay = ReadReplayFile(played.path, &error);
  for (auto _ : state) benchmark::DoNotOptimize(replay.has_value());
  if (!replay) {
    state.SkipWithError(("the battle's replay does not read: " + error).c_str());
    return;
  }
  const double bytes = static_cast<double>(std::filesystem::file_size(played.path));
  state.counters["bytes"] = bytes;
  state.counters["events"] = static_cast<double>(replay->events.size());
  state.counters["bytes_per_minute"] = bytes / played.songMinutes;
  state.counters["bytes_per_event"] =
      replay->events.empty() ? 0.0 : bytes / static_cast<double>(replay->events.size());
}
BENCHMARK(BM_ReplayFileSize)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReplayPlayback(benchmark::State& state) {
  const PlayedBattle& played = Played();
  const std::string viewer = bench::TempDir("hymnal-bench-replay-viewer");
  long long frames = 0;
  double seconds = 0.0, songMs = 0.0;
  for (auto _ : state) {
    auto engine = bench::GameEngine(viewer);
    std::string error;
    if (!ReplayQueue::QueueFile(played.path, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const auto start = Clock::now();
    BattleSceneController* c = OpenBattle(*engine);
    int frame = 0;
    for (; frame < MAX_FRAMES && !ReplayQueue::Ended(); ++frame) engine->Step();
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    frames += frame;
    songMs += c->noteSpawnController->SongTime();
  }
  state.counters["fps"] = static_cast<double>(frames) / seconds;
  state.counters["speed"] = songMs / 1000.0 / seconds;
  std::error_code ec;
  std::filesystem::remove_all(viewer, ec);
}
BENCHMARK(BM_ReplayPlayback)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
