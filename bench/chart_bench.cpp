// Section chart reader: the generated "hollow hymn" chart (the longest the game ships) parsed
// and read into rows as the Play scene reads it for "hollow hymn blue". Target: median ≤ 0.5 ms.
#include "charts/song_reader.h"
#include "platform/util/log.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadChart(const std::string& key) {
  std::ifstream in(std::string(HYMNAL_RESOURCE_DIR) + "/Prefabs/Data/" + key + ".json", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_ChartReadIntoRows(benchmark::State& state) {
  platform::Log::SetLevel(platform::Log::Level::Warn);
  const std::string chart = ReadChart("hollow hymn");
  if (chart.empty()) {
    state.SkipWithError("the generated chart is missing: build the resources first");
    return;
  }
  size_t rows = 0;
  int notes = 0;
  for (auto _ : state) {
    auto song = hymnal::SongReader::ReadText(chart, "hollow hymn blue", "hollow hymn");
    if (!song) {
      state.SkipWithError("the chart did not read");
      return;
    }
    rows = song->dadNotes.size() + song->bfNotes.size();
    notes = song->dadNoteCount + song->bfNoteCount;
    benchmark::DoNotOptimize(song);
  }
  state.counters["chart_bytes"] = static_cast<double>(chart.size());
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["notes_kept"] = notes;
}
BENCHMARK(BM_ChartReadIntoRows)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
