#pragma once
// The section chart reader: turns a chart into the rows of the Play scene, for each side a
// list of sections of at most NOTE_PER_SECTION time-ordered notes, with the lane rules and
// section rules of particular song titles and the colour cut of the shared hymn chart.
//
// A chart the reader cannot apply its rules to gives no song and one log line naming the
// chart and the reason: malformed JSON, no "song" object, a song tempo that is not positive,
// a note time or length out of range, or fewer sections than a section rule or the colour
// cut addresses, or a text longer than MAX_CHART_BYTES.
#include "charts/note.h"
#include "platform/util/json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace hymnal {

struct SongReader {
  SongReader() = delete;

  // Charts longer than this are not read, far above the 100 KB a real chart reaches; bytes.
  static constexpr size_t MAX_CHART_BYTES = size_t{8} << 20;
  // Length of a note without sustain: one beat of the last section read, seconds.
  static inline float MIN_LENGTH = 0.5f;
  static constexpr int NOTE_PER_SECTION = 15;
  // A player note at or after this time is dropped under the default lane rule, seconds.
  static constexpr float PLAYER_TIME_LIMIT = 598.973f;

  // Reads the parsed chart as the selected mod (GameConfig) plays it.
  static std::optional<Song> ParseSongDataForTest(const platform::JsonNode& data);
  static struct SongForBattle ParseSongDataForBattle(const platform::JsonNode& data);

  // The same for any mod key. chartName names the chart in the log line; error, when given,
  // receives the reason a chart is rejected. Logs nothing when logRejection is false.
  static std::optional<Song> Read(const platform::JsonNode& data, const std::string& modKey,
                                  std::string_view chartName, std::string* error = nullptr,
                                  bool logRejection = true);
  // Parses the chart text first; a text longer than MAX_CHART_BYTES is rejected unread.
  static std::optional<Song> ReadText(std::string_view text, const std::string& modKey, std::string_view chartName,
                                      std::string* error = nullptr, bool logRejection = true);
  // True when the title has a lane rule or a section rule of its own, so a chart made for
  // other songs must not carry it.
  static bool HasTitleRule(std::string_view title);
  // Loads the resource "Prefabs/Data/" + chart key of the mod and reads it.
  static std::optional<Song> LoadForMod(const std::string& modKey, std::string* error = nullptr);
};

}  // namespace hymnal
