// Fuzzes the replay reader over any text: any input must give a replay or one line that says
// what is wrong, never a crash; a replay it accepts holds only what a battle can play (lanes
// 0..3, finite times within their range, counts not below 0), and written out again it reads
// back to the same text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/util/log.h"
#include "replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto replay = hymnal::ParseReplay(text, &error);
  if (!replay) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  if (replay->events.size() > hymnal::Replay::MAX_EVENTS || replay->modKey.empty()) __builtin_trap();
  for (const hymnal::ReplayEvent& e : replay->events)
    if (e.lane < 0 || e.lane > 3 || !std::isfinite(e.songMs) || !std::isfinite(e.leadMs) ||
        e.songMs < hymnal::Replay::MIN_SONG_MS || e.songMs > hymnal::Replay::MAX_SONG_MS)
      __builtin_trap();
  for (int count : replay->counts)
    if (count < 0) __builtin_trap();
  const std::string written = hymnal::WriteReplay(*replay);
  auto again = hymnal::ParseReplay(written, &error);
  if (!again || hymnal::WriteReplay(*again) != written) __builtin_trap();
  return 0;
}
