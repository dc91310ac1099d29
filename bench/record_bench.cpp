// Recording a battle to video at 1080x1920, 30 frames a second (target: >= 4x real time on eight
// cores, encoding included).
//   BM_RecordEncoder: the recorder alone, fed 10 s of real battle pictures (30 distinct frames,
//     drawn once beforehand, cycled) as fast as it takes them: frames a second and x real time,
//     for the encoder settings of before (x264 veryfast, RGBA to ffmpeg, which converts) against
//     today's (ultrafast, yuv420p converted on the recorder's own thread) and the steps
//     between.
//     busy_ms > 0 spins that long on the feeding thread before each picture, the drawing a
//     fast renderer would do: with the writer thread the encoder works meanwhile.
//   BM_RecordBattle: 20 s of the battle from its opening, recorded. mode 0 is the program's own
//     path (the headless backend records every frame it draws); mode 1 runs the same frames in
//     stages, timed apart: the game step, the draw list, the drawing to pixels, the hand-over
//     to the recorder, and the wait for the encoder at the end (silent audio of the same length).
#include <benchmark/benchmark.h>

#include "config/game_config.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/recorder/video_recorder.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/engine/engine.h"
#include "platform/render/draw_list.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FPS = 30;
constexpr int RATE = 48000;
constexpr glm::ivec2 SIZE{1080, 1920};
const std::string FONT = std::string(HYMNAL_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf";

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hymnal-record-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

std::unique_ptr<platform::Engine> BattleEngine(const std::string& dataDir, platform::HeadlessOptions headless) {
  headless.screen = SIZE;
  headless.fontPath = FONT;
  platform::EngineOptions options;
  options.resourceDir = HYMNAL_RESOURCE_DIR;
  options.dataDir = dataDir;
  options.adsMode = "test";
  auto engine = std::make_unique<platform::Engine>(platform::MakeHeadlessBackend(headless), options);
  hymnal::GameConfig::ResetToDefaults();
  hymnal::GameConfig::SelectingModId = 0;  // "hollow hymn blue"
  engine->LoadScene("BattleScene");
  return engine;
}

// Thirty consecutive frames of the battle 12 s after it opens (notes falling, figures posing),
// drawn by the headless backend's renderer.
const std::vector<std::vector<uint8_t>>& BattlePictures() {
  static std::vector<std::vector<uint8_t>> pictures = [] {
    TempDir dir;
    auto engine = BattleEngine(dir.path.string(), {});
    engine->time().targetFrameRate = FPS;
    for (int i = 0; i < 12 * FPS; ++i) engine->Step();
    platform::OffscreenRenderer renderer(FONT);
    platform::DrawList list;
    std::vector<std::vector<uint8_t>> out(FPS);
    for (auto& picture : out) {
      engine->Step();
      engine->BuildDrawList(list);
      renderer.RenderToPixels(list, picture);
    }
    return out;
  }();
  return pictures;
}

struct EncoderCase {
  const char* preset;
  bool convertHere;
};
// Case 0 is before, case 4 today.
constexpr EncoderCase ENCODER_CASES[] = {
    {"veryfast", false}, {"veryfast", true}, {"superfast", false}, {"superfast", true}, {"ultrafast", true},
};

void SetStats(benchmark::State& state, const platform::RecordStats& s, double frames) {
  state.counters["game_wait_ms"] = 1e3 * s.gameWaited / frames;
  state.counters["handover_ms"] = 1e3 * s.handOver / frames;
  state.counters["convert_ms"] = 1e3 * s.converted / frames;
  state.counters["writer_wait_ms"] = 1e3 * s.writerWaited / frames;
}

void BM_RecordEncoder(benchmark::State& state) {
  const EncoderCase& c = ENCODER_CASES[state.range(0)];
  const auto busy = std::chrono::microseconds(state.range(1) * 1000);
  const auto& pictures = BattlePictures();
  if (pictures.front().size() != static_cast<size_t>(SIZE.x * SIZE.y * 4))
    return state.SkipWithError("the battle did not draw");
  state.SetLabel(std::string(c.preset) + (c.convertHere ? " yuv420p here" : " rgba to ffmpeg"));
  TempDir dir;
  const std::vector<float> audio(RATE / FPS * 2, 0.0f);
  constexpr int FRAMES = 10 * FPS;
  double wall = 0.0, bytes = 0.0;
  platform::RecordStats stats;
  for (auto _ : state) {
    const std::string path = (dir.path / "encoder.mp4").string();
    platform::VideoRecorder recorder(
        {.path = path, .size = SIZE, .x264Preset = c.preset, .convertHere = c.convertHere});
    std::string error;
    if (!recorder.Start(SIZE, FPS, RATE, &error)) return state.SkipWithError(error.c_str());
    const auto t0 = Clock::now();
    for (int i = 0; i < FRAMES; ++i) {
      if (busy.count() > 0)
        for (const auto until = Clock::now() + busy; Clock::now() < until;) {
        }
      recorder.AddFrame(pictures[static_cast<size_t>(i) % pictures.size()].data());
      recorder.AddAudio(audio.data(), RATE / FPS);
    }
    if (!recorder.Finish()) return state.SkipWithError("the recording failed");
    wall = Seconds(t0);
    stats = recorder.stats();
    bytes = static_cast<double>(std::filesystem::file_size(path));
  }
  state.counters["fps"] = FRAMES / wall;
  state.counters["x_realtime"] = FRAMES / wall / FPS;
  state.counters["file_MB"] = bytes / 1e6;
  SetStats(state, stats, FRAMES);
}
BENCHMARK(BM_RecordEncoder)
    ->ArgNames({"case", "busy_ms"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0}})
    ->Args({0, 4})
    ->Args({4, 4})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_RecordBattle(benchmark::State& state) {
  const bool staged = state.range(0) == 1;
  constexpr int FRAMES = 20 * FPS;
  TempDir dir;
  const std::string path = (dir.path / "battle.mp4").string();
  double wall = 0.0, step = 0.0, list = 0.0, draw = 0.0, handOver = 0.0, finish = 0.0;
  platform::RecordStats stats;
  for (auto _ : state) {
    if (!staged) {
      platform::HeadlessOptions headless;
      headless.record = {.path = path, .size = SIZE, .fps = FPS};
      const auto t0 = Clock::now();
      auto engine = BattleEngine((dir.path / "data").string(), headless);
      for (int i = 0; i < FRAMES; ++i) engine->Step();
      const bool ok = engine->backend().FinishRecording();
      wall = Seconds(t0);
      if (!ok) return state.SkipWithError("the recording failed");
      continue;
    }
    const auto t0 = Clock::now();
    auto engine = BattleEngine((dir.path / "data").string(), {});
    engine->time().targetFrameRate = FPS;
    platform::OffscreenRenderer renderer(FONT);
    platform::VideoRecorder recorder({.path = path, .size = SIZE, .fps = FPS});
    std::string error;
    if (!recorder.Start(SIZE, FPS, RATE, &error)) return state.SkipWithError(error.c_str());
    platform::DrawList drawList;
    std::vector<uint8_t> pixels;
    const std::vector<float> audio(RATE / FPS * 2, 0.0f);
    for (int i = 0; i < FRAMES; ++i) {
      auto t = Clock::now();
      engine->Step();
      step += Seconds(t);
      t = Clock::now();
      engine->BuildDrawList(drawList);
      list += Seconds(t);
      t = Clock::now();
      renderer.RenderToPixels(drawList, pixels);
      draw += Seconds(t);
      t = Clock::now();
      recorder.AddFrame(pixels);
      recorder.AddAudio(audio.data(), RATE / FPS);
      handOver += Seconds(t);
    }
    const auto t = Clock::now();
    if (!recorder.Finish()) return state.SkipWithError("the recording failed");
    finish = Seconds(t);
    wall = Seconds(t0);
    stats = recorder.stats();
  }
  state.counters["x_realtime"] = FRAMES / static_cast<double>(FPS) / wall;
  state.counters["wall_s"] = wall;
  if (staged) {
    state.counters["step_ms"] = 1e3 * step / FRAMES;
    state.counters["list_ms"] = 1e3 * list / FRAMES;
    state.counters["draw_ms"] = 1e3 * draw / FRAMES;
    state.counters["add_ms"] = 1e3 * handOver / FRAMES;
    state.counters["finish_ms"] = 1e3 * finish;
    SetStats(state, stats, FRAMES);
  }
}
BENCHMARK(BM_RecordBattle)->ArgName("mode")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
