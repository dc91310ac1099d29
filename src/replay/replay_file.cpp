/*
 * Turns a Replay into text and back. WriteReplay emits one JSON header line, then a line per
 * event. ParseReplay checks the size and the leading bytes, lets ReadHeader fill the fields and
 * the event count, then reads exactly that many lines through ReadEvent. Numbers pass through
 * WholeIn or RealIn, which join the type check to a range, and the first failure ends the parse
 * with one line of reason.
 */
#include "replay/replay_file.h"

#include "platform/util/file_read.h"
#include "platform/util/json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>

namespace hymnal {
namespace {

// Every replay starts with these bytes; the header's other members follow in a fixed order.
constexpr std::string_view MAGIC = R"({"hymnal":"replay")";

// A number as written: minus zero is written as 0, since a reader takes "-0" for the integer 0
// and the file would not read back to the same text.
double Written(double v) { return v == 0.0 ? 0.0 : v; }

// Header keys in the order of Replay::counts. Writer and reader pair them by index, so a
// reordering here would swap the counts of files already saved.
constexpr std::array<const char*, 5> COUNT_NAMES = {"sick", "good", "bad", "shit", "miss"};

// NaN compares false with both bounds, so the range test in RealIn alone would let it through.
bool Finite(const platform::JsonNode& n) { return n.IsNumber() && std::isfinite(n.AsDouble()); }

// A whole number within lo..hi.
std::optional<long long> WholeIn(const platform::JsonNode& n, long long lo, long long hi) {
  if (!Finite(n)) return std::nullopt;
  const double v = n.AsDouble();
  // The range is tested on the double because casting one that long long cannot hold is undefined.
  // 2.0 is taken as 2, 2.5 fails the floor test.
  if (v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi)) return std::nullopt;
  return static_cast<long long>(v);
}

std::optional<double> RealIn(const platform::JsonNode& n, double lo, double hi) {
  if (!Finite(n)) return std::nullopt;
  const double v = n.AsDouble();
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

// Lower case only, as Sha256Hex writes it: WhyNotPlayable compares the two hashes as text.
bool IsHash(const std::string& s) {
  if (s.size() != 64) return false;
  for (char ch : s)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  return true;
}

// "2027-01-04T15:34:51Z"
bool IsDate(const std::string& s) {
  // A 'd' stands for a digit and the other characters for themselves. Only the shape is checked
  // here; the ranges of month or hour are left to strptime in ShownReplayDate.
  constexpr std::string_view SHAPE = "dddd-dd-ddTdd:dd:ddZ";
  if (s.size() != SHAPE.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(s[i])) != 0;
    if (SHAPE[i] == 'd' ? !digit : s[i] != SHAPE[i]) return false;
  }
  return true;
}

// The length is in bytes. The cast to unsigned keeps the bytes of non-ASCII text, negative where
// char is signed, from counting as control characters.
bool IsModKey(const std::string& s) {
  if (s.empty() || s.size() > Replay::MAX_MOD_KEY) return false;
  for (char ch : s)
    if (static_cast<unsigned char>(ch) < 0x20) return false;
  return true;
}

// Compares with ReplayResultName, so reading and writing share one set of words; a new result must
// join this list to be readable.
std::optional<ReplayResult> ResultNamed(const std::string& name) {
  for (ReplayResult r : {ReplayResult::Won, ReplayResult::Lost, ReplayResult::Left})
    if (name == ReplayResultName(r)) return r;
  return std::nullopt;
}

// Returns false so that a check can report and leave in one statement; error may be null.
bool Fail(std::string* error, std::string what) {
  if (error) *error = std::move(what);
  return false;
}

// The same for functions that return an optional: nullopt_t converts to each of them.
std::nullopt_t Refuse(std::string* error, std::string what) {
  Fail(error, std::move(what));
  return std::nullopt;
}

// The header's members into replay; the number of event lines that follow into *events.
bool ReadHeader(const platform::JsonNode& h, Replay& replay, size_t* events, std::string* error) {
  // Read first and with a wide range, so that a file of format 2 is told it is of another version
  // instead of failing on some member that differs.
  const auto version = WholeIn(h["version"], 0, 1000000);
  if (!version) return Fail(error, "is garbled: its header has no version");
  if (*version != Replay::FORMAT_VERSION)
    return Fail(error, fmt::format("is from another version of Hymnal (replay format {}; this one reads {})",
                                   *version, Replay::FORMAT_VERSION));
  auto bad = [error](const char* member) {
    return Fail(error, fmt::format("is garbled: its header's \"{}\" is missing or out of range", member));
  };
  // Strings are stored before they are checked. That leaves nothing behind, as ParseReplay drops
  // the replay when this function returns false.
  replay.modKey = h["mod"].AsString();
  if (!h["mod"].IsString() || !IsModKey(replay.modKey)) return bad("mod");
  replay.chartHash = h["chart"].AsString();
  if (!h["chart"].IsString() || !IsHash(replay.chartHash)) return bad("chart");
  replay.date = h["date"].AsString();
  if (!h["date"].IsString() || !IsDate(replay.date)) return bad("date");
  const auto result = h["result"].IsString() ? ResultNamed(h["result"].AsString()) : std::nullopt;
  if (!result) return bad("result");
  replay.result = *result;
  const auto offset = WholeIn(h["offsetMs"], -Replay::MAX_OFFSET_MS, Replay::MAX_OFFSET_MS);
  if (!offset) return bad("offsetMs");
  replay.audioOffsetMs = static_cast<int>(*offset);
  const auto health = RealIn(h["health"], -1000.0, 1000.0);
  if (!health) return bad("health");
  replay.health = static_cast<float>(*health);
  const auto endMs = RealIn(h["endMs"], Replay::MIN_SONG_MS, Replay::MAX_SONG_MS);
  if (!endMs) return bad("endMs");
  replay.endMs = *endMs;
  for (size_t i = 0; i < COUNT_NAMES.size(); ++i) {
    const auto count = WholeIn(h[COUNT_NAMES[i]], 0, Replay::MAX_COUNT);
    if (!count) return bad(COUNT_NAMES[i]);
    replay.counts[i] = static_cast<int>(*count);
  }
  const auto accuracy = RealIn(h["accuracy"], 0.0, 1.0);
  if (!accuracy) return bad("accuracy");
  replay.accuracy = *accuracy;
  const auto combo = WholeIn(h["maxCombo"], 0, Replay::MAX_COUNT);
  if (!combo) return bad("maxCombo");
  replay.maxCombo = static_cast<int>(*combo);
  const auto count = WholeIn(h["events"], 0, static_cast<long long>(Replay::MAX_EVENTS));
  // ParseReplay reserves room for this many events before it reads one, so the limit also bounds
  // that allocation.
  if (!count) return bad("events");
  *events = static_cast<size_t>(*count);
  return true;
}

// One event line, "[songMs,lane,down,leadMs]".
std::optional<ReplayEvent> ReadEvent(std::string_view line) {
  auto doc = platform::JsonDocument::Parse(line, nullptr);
  if (!doc) return std::nullopt;
  const platform::JsonNode e = doc->Root();
  if (!e.IsArray() || e.Count() != 4) return std::nullopt;
  const auto songMs = RealIn(e[0], Replay::MIN_SONG_MS, Replay::MAX_SONG_MS);
  const auto lane = WholeIn(e[1], 0, 3);
  const auto down = WholeIn(e[2], 0, 1);
  const auto lead = RealIn(e[3], -Replay::MAX_LEAD_MS, Replay::MAX_LEAD_MS);
  if (!songMs || !lane || !down || !lead) return std::nullopt;
  return ReplayEvent{.songMs = *songMs, .lane = static_cast<int>(*lane), .down = *down == 1, .leadMs = *lead};
}

}  // namespace

const char* ReplayResultName(ReplayResult result) {
  switch (result) {
    case ReplayResult::Won: return "won";
    case ReplayResult::Lost: return "lost";
    case ReplayResult::Left: return "left";
  }
  // Reached only by a value outside the enumerators.
  return "left";
}

std::string ReplayDate(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string ShownReplayDate(const std::string& date) {
  std::tm utc{};
  // IsDate goes first because strptime is laxer: it takes fields with fewer digits and ignores
  // text after the match.
  if (!IsDate(date) || !strptime(date.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc)) return date;
  // timegm takes the fields as UTC. mktime would take them as local time, and the hour shown would
  // stay that of UTC.
  const std::time_t when = timegm(&utc);
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// The header is assembled by hand so that it starts with MAGIC, which ParseReplay compares byte
// for byte. Only modKey is escaped; chartHash and date go in as they are and must hold nothing
// JSON would escape.
std::string WriteReplay(const Replay& r) {
  // Numbers in their shortest form that reads back as the same value, so a replay's times
  // are the battle's to the last bit.
  std::string out = fmt::format(
      R"({},"version":{},"mod":{},"chart":"{}","date":"{}","result":"{}","offsetMs":{},"health":{},"endMs":{},)",
      MAGIC, Replay::FORMAT_VERSION, nlohmann::json(r.modKey).dump(), r.chartHash, r.date,
      ReplayResultName(r.result), r.audioOffsetMs, Written(r.health), Written(r.endMs));
  for (size_t i = 0; i < COUNT_NAMES.size(); ++i) out += fmt::format(R"("{}":{},)", COUNT_NAMES[i], r.counts[i]);
  // The doubled brace is fmt's escape for the one that closes the object opened in MAGIC.
  out += fmt::format(R"("accuracy":{},"maxCombo":{},"events":{}}})", Written(r.accuracy), r.maxCombo,
                     r.events.size());
  out += '\n';
  out.reserve(out.size() + r.events.size() * 32);
  // leadMs is rounded to three decimals, songMs is not: a leadMs of 9.75049 scales to 9750.49,
  // rounds to 9750 and is written as 9.75. One of -0.0004 rounds to minus zero, which Written
  // turns into 0.
  for (const ReplayEvent& e : r.events)
    fmt::format_to(std::back_inserter(out), "[{},{},{},{}]\n", Written(e.songMs), e.lane, e.down ? 1 : 0,
                   Written(std::round(e.leadMs * 1000.0) / 1000.0));
  return out;
}

std::optional<Replay> ParseReplay(std::string_view text, std::string* error) {
  if (text.empty()) return Refuse(error, "is empty");
  if (text.size() > Replay::MAX_BYTES)
    return Refuse(error, fmt::format("is larger than {} bytes", Replay::MAX_BYTES));
  // A test on bytes, before any JSON is parsed: a header with the same members in other spacing or
  // order is refused too.
  if (!text.starts_with(MAGIC)) return Refuse(error, "is not a Hymnal replay");
  size_t end = text.find('\n');
  if (end == std::string_view::npos) return Refuse(error, "is cut short in its header");
  std::string why;
  auto header = platform::JsonDocument::Parse(text.substr(0, end), &why);
  if (!header || !header->Root().IsObject())
    return Refuse(error, "is garbled: its header does not read (" + why + ")");
  Replay replay;
  size_t count = 0;
  if (!ReadHeader(header->Root(), replay, &count, error)) return std::nullopt;

  replay.events.reserve(count);
  size_t at = end + 1;
  for (size_t line = 2; replay.events.size() < count; ++line) {
    if (at >= text.size())
      return Refuse(error,
                    fmt::format("is cut short: {} of its {} presses and releases", replay.events.size(), count));
    // The last event needs its newline as well, so a line broken off midway is reported as cut
    // short, not as garbled.
    end = text.find('\n', at);
    if (end == std::string_view::npos)
      return Refuse(error, fmt::format("is cut short in line {}: {} of its {} presses and releases", line,
                                       replay.events.size(), count));
    const auto event = ReadEvent(text.substr(at, end - at));
    if (!event) return Refuse(error, fmt::format("is garbled at line {}", line));
    replay.events.push_back(*event);
    at = end + 1;
  }
  if (at < text.size())
    return Refuse(error, fmt::format("is garbled at line {}: more lines than its header counts", count + 2));
  return replay;
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string* error) {
  std::string text;
  if (platform::FileRead read = platform::ReadRegularFile(path, Replay::MAX_BYTES, text); !read.ok()) {
    if (error) *error = read.error;
    return std::nullopt;
  }
  return ParseReplay(text, error);
}

}  // namespace hymnal
