// The song import end to end (decoding, analysis, three charts checked and written) on the
// generated voice tracks: a 94 s song and a 10 min one. Target: the import takes under a tenth
// of the song's length (counter share_of_length < 0.1).
#include "import/song_import.h"
#include "platform/util/log.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

void BM_ImportSong(benchmark::State& state, const std::string& key) {
  platform::Log::SetLevel(platform::Log::Level::Warn);
  namespace fs = std::filesystem;
  const fs::path file = fs::path(HYMNAL_RESOURCE_DIR) / "Prefabs/Musics" / (key + ".ogg");
  const fs::path data = fs::temp_directory_path() / ("hymnal-import-bench-" + std::to_string(getpid()));
  double seconds = 0.0, took = 0.0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    hymnal::ImportResult result = hymnal::ImportSong(file.string(), key, data.string());
    if (!result.song) {
      state.SkipWithError(result.error.c_str());
      break;
    }
    seconds = result.song->seconds;
    took += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  state.counters["song_seconds"] = seconds;
  // Seconds of import (wall clock) per second of song.
  if (seconds > 0.0) state.counters["share_of_length"] = took / double(state.iterations()) / seconds;
}

BENCHMARK_CAPTURE(BM_ImportSong, stray_echo, std::string("stray echo"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ImportSong, hollow_hymn, std::string("hollow hymn"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
