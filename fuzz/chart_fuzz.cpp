// Fuzzes the two chart readers: the first byte picks the mod the chart is read as (the section
// reader's lane rules, section rules and colour cut depend on it), the rest is the chart text.
// Any input must give a song or a clean rejection: no crash, no out-of-range read, no
// unbounded length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "charts/song_for_battle.h"
#include "charts/song_reader.h"
#include "config/game_config.h"
#include "platform/util/json.h"
#include "platform/util/log.h"

using namespace hymnal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::Log::SetLevel(platform::Log::Level::Off);
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  const auto& mods = GameConfig::listSong;
  const std::string modKey = mods.empty() ? std::string() : mods[data[0] % mods.size()];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  if (auto song = SongReader::ReadText(text, modKey, "fuzz", nullptr, false)) {
    for (const auto* side : {&song->dadNotes, &song->bfNotes})
      for (const Section& section : *side) {
        if (section.size() > static_cast<size_t>(SongReader::NOTE_PER_SECTION)) __builtin_trap();
        for (const Note& note : section)
          if (!std::isfinite(note.time) || !std::isfinite(note.length)) __builtin_trap();
      }
  }
  if (auto doc = platform::JsonDocument::Parse(text, nullptr)) {
    SongForBattle battle = SongReader::ParseSongDataForBattle(doc->Root());
    (void)battle;
  }
  return 0;
}
