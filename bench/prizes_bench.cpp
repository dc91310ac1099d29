// Frame CPU of the slot machine on a canvas while its drum shakes without end: 14 balls in 28
// static walls, the kicks, the fixed-step physics and the pictures following their bodies
// (headless: no drawing). Reports the median and p99 of single frames, in microseconds.
#include <benchmark/benchmark.h>

#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"
#include "platform/ui/canvas.h"
#include "prizes/slot_machine.h"
#include "prizes/slot_machine_layout.h"
#include "services/iron_source_manager.h"
#include "shell/launch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {
using namespace platform;
using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())) - 1));
  return v[i];
}

void BM_SlotMachineShakeFrame(benchmark::State& state) {
  SceneHarness h;
  hymnal::PrepareLaunch();
  hymnal::IronSourceManager::Instance()->isTest = true;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  hymnal::PrizeBooth::SlotMachine* machine = hymnal::PrizeBooth::BuildSlotMachine(canvas->transform());
  machine->gameObject()->SetActive(true);
  h.Frames(2);
  machine->shufflesCount = 1 << 30;  // the shake never reaches the drop
  machine->SetData(1, -1, 2, 0, nullptr);
  machine->OnClaimClick();
  h.Frames(30);
  std::vector<double> micros;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    h.Frames(1);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
}
BENCHMARK(BM_SlotMachineShakeFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
