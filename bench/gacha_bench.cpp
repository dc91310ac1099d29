// Opening the gacha scene, headless, after the launch steps: the layout, the first frame and the
// resources it loads (the machine's art, the sounds, the grab button's animation), with the
// resource cache emptied between runs. The prize displays load one skin's state at a time, so
// the open stays close to the other menus'.
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/resources/resources.h"
#include "platform/util/log.h"
#include "shell/launch.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GachaSceneOpen(benchmark::State& state) {
  platform::Log::SetLevel(platform::Log::Level::Warn);
  platform::SceneHarness h;
  hymnal::PrepareLaunch();
  for (auto _ : state) {
    state.PauseTiming();
    h.Open("Start");
    h.Frames(1);
    platform::SceneManager::UnloadUnusedAssets();
    state.ResumeTiming();
    h.Open("GachaScene");
    h.Frames(1);
  }
}
BENCHMARK(BM_GachaSceneOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
