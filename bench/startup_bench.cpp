// Start-up to the first drawn frame of the start-up scene, headless: the engine with its store
// and resources, the scene's layout, and one whole frame (launch steps, seeding, the ads
// network set-up) drawn offscreen. Target: median ≤ 150 ms.
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/util/log.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
  platform::Log::SetLevel(platform::Log::Level::Warn);
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("hymnal-startup-bench-" + std::to_string(getpid()))).string();
  std::unique_ptr<platform::Engine> engine;
  for (auto _ : state) {
    state.PauseTiming();  // tearing the previous engine down is not part of a start
    engine.reset();
    state.ResumeTiming();
    platform::HeadlessOptions headless;
    headless.drawEveryFrame = true;
    headless.fontPath = std::string(HYMNAL_RESOURCE_DIR) + "/Fonts/DejaVuSans.ttf";
    platform::EngineOptions options;
    options.resourceDir = HYMNAL_RESOURCE_DIR;
    options.dataDir = dataDir;
    engine = std::make_unique<platform::Engine>(platform::MakeHeadlessBackend(headless), options);
    engine->LoadScene("Start");
    engine->Step();
    benchmark::DoNotOptimize(engine->time().frameCount);
  }
  engine.reset();
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
