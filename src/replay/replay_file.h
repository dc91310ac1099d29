#pragma once
// A battle's replay: what the battle was (mod, chart, audio offset), how it ended, and every
// press and release of a lane at its moment on the song's clock. Text, JSON lines, one header
// line then one line per press or release; the format is described in docs/replay-format.md.
//
//   {"hymnal":"replay","version":1,"mod":"stray echo","chart":"<sha-256>",...,"events":2}
//   [1523.4166666666667,2,1,9.75]
//   [1610.0833333333333,2,0,3.083]
//
// The reader takes outside data: every field is checked against its range, the text against
// MAX_BYTES and each count against its limit; a file that is cut, garbled or from another
// version reads as nothing, with one line that says which.
#include <array>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hymnal {

enum class ReplayResult : int { Won = 0, Lost = 1, Left = 2 };

// "won", "lost", "left": the words of the file.
const char* ReplayResultName(ReplayResult result);

// A press (down) or a release of a lane, at its moment on the song's clock: ms from the
// moment chart time 0 sounds, negative during the lead-in. The battle judges it at that
// moment; it takes it on the frame whose lane clock stood leadMs before it, and a playback
// takes it on the same frame, so that it meets the notes in the state the battle did.
struct ReplayEvent {
  double songMs = 0.0;
  int lane = 0;  // 0 left, 1 down, 2 up, 3 right
  bool down = true;
  double leadMs = 0.0;  // to the microsecond

  bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
  static constexpr int FORMAT_VERSION = 1;
  static constexpr size_t MAX_BYTES = size_t{8} << 20;
  static constexpr size_t MAX_EVENTS = 200000;  // a long song pressed 30 times a second for an hour
  static constexpr size_t MAX_MOD_KEY = 100;    // bytes
  // Song times a replay may hold, ms: the lead-in before chart time 0 to a day of song.
  static constexpr double MIN_SONG_MS = -60000.0;
  static constexpr double MAX_SONG_MS = 86400000.0;
  static constexpr int MAX_OFFSET_MS = 1000;      // |audio offset|; the settings keep it within 200
  static constexpr int MAX_COUNT = 10000000;      // of any one judgement
  static constexpr double MAX_LEAD_MS = 60000.0;  // |leadMs|

  std::string modKey;
  std::string chartHash;  // SHA-256 of the chart's bytes, 64 lower-case hex digits
  std::string date;       // when the battle ended, UTC, "2027-01-04T15:34:51Z"
  ReplayResult result = ReplayResult::Left;
  int audioOffsetMs = 0;        // the offset in force during the battle
  float health = 0.0f;          // at the end
  double endMs = 0.0;           // song time of the end
  std::array<int, 5> counts{};  // SICK, GOOD, BAD, SHIT, misses
  double accuracy = 1.0;        // 0..1, as the battle showed it
  int maxCombo = 0;
  std::vector<ReplayEvent> events;  // in the order the battle took them

  bool operator==(const Replay&) const = default;
};

// A moment as a replay stores it, UTC: "2027-01-04T15:34:51Z".
std::string ReplayDate(std::time_t when);
// A stored date as the player reads it, in local time: "2027-01-04 16:34"; the stored text
// itself when it does not read.
std::string ShownReplayDate(const std::string& date);

// The file's text.
std::string WriteReplay(const Replay& replay);
// The replay in text, or nothing with what is wrong in *error ("is cut short: ...", "is from
// another version of Hymnal ...", "is garbled at line 7 ...").
std::optional<Replay> ParseReplay(std::string_view text, std::string* error);
// Reads a regular file of at most MAX_BYTES; the error says what is wrong without the path.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error);

}  // namespace hymnal
