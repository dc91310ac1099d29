/*
 * Turns chart JSON into the two row lists of a Song. LoadForMod and ReadText lead to Read, which
 * calls ReadSong. That goes through the chart section by section, lets the title's lane rule
 * decide side and lane, cuts one-sided sections into rows, then applies the title's section rule
 * and numbers what is left. A failed step leaves its reason in `why` and the whole song is given
 * up, so a half-applied rule never gets out. Reading also changes the shared MIN_LENGTH.
 */
#include "charts/song_reader.h"

#include "config/game_config.h"
#include "platform/resources/resources.h"
#include "platform/util/log.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace hymnal {
namespace {

using platform::JsonNode;

enum class LaneRule { Default, TugOWar, SwappedBanks, FiveLanes, SevenLanes };

// Titles with a section rule of their own (ApplySectionRule).
constexpr std::string_view SECTION_RULE_TITLES[] = {"ChallengEdd",   "WellWellWell",    "phantasm",
                                                    "Power-Through", "Gummy Substance", "EEEEChrome",
                                                    "Fresh",         "Hollow Hymn",     "stray-echo"};

// The match is exact and case-sensitive: "phantasm" gives SwappedBanks, "Phantasm" gives Default.
// A title may have a section rule as well, as phantasm does.
LaneRule LaneRuleOf(std::string_view title) {
  if (title == "Tug-o-war") return LaneRule::TugOWar;
  for (const char* t :
       {"Worry", "falling-down", "mario que te cojo en el armario", "Fighting_Back Mario", "phantasm"})
    if (title == t) return LaneRule::SwappedBanks;
  if (title == "triple-trouble" || title == "troublesome-festival") return LaneRule::FiveLanes;
  if (title == "Turn-The-Trolls-Off") return LaneRule::SevenLanes;
  return LaneRule::Default;
}

// Lanes 4-7 and 12 or more; the others (0-3, 8-11) are the low banks.
bool HighBank(int lane) { return (lane >= 4 && lane <= 7) || lane >= 12; }

enum class Side { Skip, Player, Opponent };

// Returns the side and, for five and seven lanes, replaces note.direct; the other rules keep the
// lane % 4 set by the caller. note.time must be set before the call, because Default reads it.
Side ApplyLaneRule(LaneRule rule, int lane, bool mustHit, const JsonNode& entry, Note& note) {
  switch (rule) {
    // The entry's fourth field decides here, whatever mustHit says.
    case LaneRule::TugOWar: return entry[3].AsString() == "Alt Animation" ? Side::Opponent : Side::Player;
    // The reverse of Default: lane 5 in a must-hit section is the player's here and the opponent's
    // there.
    case LaneRule::SwappedBanks:
      return (mustHit ? HighBank(lane) : !HighBank(lane)) ? Side::Player : Side::Opponent;
    case LaneRule::FiveLanes: {
      if (lane == 2 || lane == 7) return Side::Skip;
      // The middle lane of a group of five is dropped and the lanes after it move down one: lane 9
      // gives d = 4 and direct 3.
      int d = lane % 5;
      if (d == 2) return Side::Skip;
      note.direct = d >= 3 ? d - 1 : d;
      return (mustHit ? lane < 5 : lane >= 5) ? Side::Player : Side::Opponent;
    }
    case LaneRule::SevenLanes: {
      // Seven lanes fold onto four directions, so some share one: lanes 8 and 3 both give direct
      // 2.
      static constexpr int TABLE[7] = {0, 2, 3, 2, 0, 1, 3};
      note.direct = TABLE[lane % 7];
      return (mustHit ? lane < 7 : lane >= 7) ? Side::Player : Side::Opponent;
    }
    case LaneRule::Default: {
      bool player = mustHit ? !HighBank(lane) : HighBank(lane);
      if (!player) return Side::Opponent;
      // The limit applies to the player's side alone; an opponent note at 600 s stays.
      return note.time >= SongReader::PLAYER_TIME_LIMIT ? Side::Skip : Side::Player;
    }
  }
  return Side::Skip;
}

// Appends the sorted notes in rows of at most NOTE_PER_SECTION: 16 notes make 15 + 1.
void AppendRows(std::vector<Section>& out, std::vector<Note>& notes) {
  // Stable, so notes with equal times keep their chart order. A NaN time would break the ordering,
  // so ReadSong rejects it before calling this.
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.time < b.time; });
  const size_t per = SongReader::NOTE_PER_SECTION;
  size_t at = 0;
  // Strictly more than `per`, so exactly 15 notes are left to the last line as one full row, and
  // 31 make 15, 15 and 1. An empty list adds no row.
  while (notes.size() - at > per) {
    out.emplace_back(notes.begin() + static_cast<std::ptrdiff_t>(at),
                     notes.begin() + static_cast<std::ptrdiff_t>(at + per));
    at += per;
  }
  if (at < notes.size()) out.emplace_back(notes.begin() + static_cast<std::ptrdiff_t>(at), notes.end());
}

// Section operations that check their range first; false (with the reason) when a chart has
// fewer sections than the rule addresses.
struct Range {
  int first, last;  // inclusive
};

bool Covers(const std::vector<Section>& list, int count, const char* side, std::string& why) {
  if (static_cast<int>(list.size()) >= count) return true;
  why = std::string("the rule needs ") + std::to_string(count) + " " + side + " sections, the chart has " +
        std::to_string(list.size());
  return false;
}

// Replaces the list with the given ranges, in the order given. Sections are moved out, so the
// ranges must not overlap. If a later range fails, the sections of earlier ones have already been
// moved from, so the list must not be used after false.
bool Keep(std::vector<Section>& list, const std::vector<Range>& ranges, const char* side, std::string& why) {
  std::vector<Section> kept;
  for (const Range& r : ranges) {
    if (!Covers(list, r.last + 1, side, why)) return false;
    for (int i = r.first; i <= r.last; ++i) kept.push_back(std::move(list[static_cast<size_t>(i)]));
  }
  list = std::move(kept);
  return true;
}

bool DropFirst(std::vector<Section>& list, int count, const char* side, std::string& why) {
  if (!Covers(list, count, side, why)) return false;
  list.erase(list.begin(), list.begin() + count);
  return true;
}

// The first word found in modKey wins, in table order. The numbers are inclusive row indices:
// "blue" keeps opponent rows 0-13 and 60-75, 30 in all, and needs at least 76 rows.
bool ColourCut(Song& song, const std::string& modKey, std::string& why) {
  struct Cut {
    const char* word;
    std::vector<Range> dad;
    std::vector<Range> bf;
    bool emptyBf;
  };
  static const Cut CUTS[] = {
      {"blue", {{0, 13}, {60, 75}}, {{0, 14}, {37, 48}}, false},
      {"green", {{14, 29}}, {{15, 25}}, false},
      {"orange", {{30, 42}}, {{26, 34}}, false},
      {"purple", {{43, 59}}, {{35, 36}}, false},
      {"pink", {{76, 100}}, {{49, 71}}, false},
      {"yellow", {{101, 120}}, {{72, 85}}, false},
      {"red", {{121, 157}}, {{86, 107}}, false},
      {"prism", {{158, 201}}, {}, true},
  };
  for (const Cut& cut : CUTS) {
    if (modKey.find(cut.word) == std::string::npos) continue;
    if (!Keep(song.dadNotes, cut.dad, "Dad", why)) return false;
    if (cut.emptyBf) {
      song.bfNotes.clear();
      return true;
    }
    return Keep(song.bfNotes, cut.bf, "Bf", why);
  }
  return true;  // no colour word: everything stays
}

bool ApplySectionRule(Song& song, const std::string& title, const std::string& modKey, std::string& why) {
  if (title == "ChallengEdd") {
    if (!Covers(song.dadNotes, 15, "Dad", why) || !Covers(song.bfNotes, 15, "Bf", why)) return false;
    song.dadNotes.resize(15);
    song.bfNotes.resize(15);
  } else if (title == "WellWellWell") {
    if (!DropFirst(song.dadNotes, 15, "Dad", why)) return false;
    // The three added notes form one row at the front, on lane 4, outside the usual 0-3. Their
    // index of 0 is a placeholder that Number overwrites.
    Section added;
    for (float t : {74.807f, 75.245f, 75.557f}) added.push_back(Note{t, 4, 0.312f, "", 0});
    song.dadNotes.insert(song.dadNotes.begin(), std::move(added));
    song.bfNotes.clear();
  } else if (title == "phantasm") {
    static constexpr Range MOVED[] = {{24, 39}, {48, 66}, {81, 88}, {98, 114}};
    // The highest index in MOVED is 114, hence 115 rows. The ranges hand 16 + 19 + 8 + 17 = 60
    // rows to the player.
    if (!Covers(song.dadNotes, 115, "Dad", why)) return false;
    // Rows are marked first and taken out afterwards, because erasing at once would shift the
    // indices that the later ranges use.
    std::vector<bool> moved(song.dadNotes.size(), false);
    for (const Range& r : MOVED)
      for (int i = r.first; i <= r.last; ++i) {
        // Goes after the player's own rows; the two groups are not sorted together.
        song.bfNotes.push_back(song.dadNotes[static_cast<size_t>(i)]);
        moved[static_cast<size_t>(i)] = true;
      }
    std::vector<Section> rest;
    for (size_t i = 0; i < song.dadNotes.size(); ++i)
      if (!moved[i]) rest.push_back(std::move(song.dadNotes[i]));
    song.dadNotes = std::move(rest);
  } else if (title == "Power-Through") {
    song.bfNotes.clear();
  } else if (title == "Gummy Substance") {
    return DropFirst(song.dadNotes, 1, "Dad", why);
  } else if (title == "EEEEChrome") {
    return DropFirst(song.bfNotes, 11, "Bf", why);
  } else if (title == "Fresh") {
    return DropFirst(song.bfNotes, 2, "Bf", why) && DropFirst(song.dadNotes, 2, "Dad", why);
  } else if (title == "Hollow Hymn") {
    return ColourCut(song, modKey, why);
  } else if (title == "stray-echo") {
    return DropFirst(song.dadNotes, 7, "Dad", why);
  }
  return true;
}

int Number(std::vector<Section>& sections) {
  int n = 0;
  for (Section& s : sections)
    for (Note& note : s) note.indexInSection = ++n;
  return n;
}

std::optional<Song> ReadSong(const JsonNode& data, const std::string& modKey, std::string& why) {
  JsonNode songNode = data["song"];
  if (!songNode.IsObject()) {
    why = "no \"song\" object";
    return std::nullopt;
  }
  const float songTempo = songNode["bpm"].AsFloat();
  // Written as a negation so that NaN, for which the comparison is false, is rejected too.
  if (!(songTempo > 0.0f) || !std::isfinite(songTempo)) {
    why = "the song tempo \"bpm\" is not a positive number";
    return std::nullopt;
  }
  const std::string title = songNode["song"].AsString();
  const LaneRule rule = LaneRuleOf(title);

  Song song;
  std::vector<Note> player, opponent;
  for (JsonNode section : songNode["notes"]) {
    JsonNode entries = section["sectionNotes"];
    if (entries.Count() == 0) continue;
    JsonNode sectionTempo = section["bpm"];
    float tempo = sectionTempo.Exists() && sectionTempo.AsInt() > 0 ? sectionTempo.AsFloat() : songTempo;
    // One beat in seconds: 120 bpm gives 1 / 2 = 0.5. It must be set before the entries are read,
    // because notes without sustain take it as their length.
    SongReader::MIN_LENGTH = 1.0f / (tempo / 60.0f);
    const bool mustHit = section["mustHitSection"].AsBool();

    // Both buffers are reused, so without clearing them the notes of earlier sections would be
    // added again.
    player.clear();
    opponent.clear();
    for (JsonNode entry : entries) {
      int lane = entry[1].AsInt();
      // Negative lanes must go before the lane rules: % keeps the sign in C++, so -1 % 7 would
      // index TABLE at -1.
      if (lane < 0 || entry[3].AsString() == "Hurt Note") continue;
      Note note;
      // Divided as a double and narrowed last: 987.5 ms becomes 0.9875 s.
      note.time = static_cast<float>(entry[0].AsDouble() / 1000.0);
      note.direct = lane % 4;
      note.length =
          entry[2].AsInt() > 0 ? static_cast<float>(entry[2].AsDouble() / 1000.0) : SongReader::MIN_LENGTH;
      const Side side = ApplyLaneRule(rule, lane, mustHit, entry, note);
      if (side == Side::Skip) continue;
      // Only kept notes are checked: an entry the reading drops cannot spoil the chart.
      if (!std::isfinite(note.time) || !std::isfinite(note.length)) {
        why = "a note time or length is out of range";
        return std::nullopt;
      }
      (side == Side::Player ? player : opponent).push_back(std::move(note));
    }
    // A section is one side's: one holding notes of both sides gives neither any of them.
    if (player.empty())
      AppendRows(song.dadNotes, opponent);
    else if (opponent.empty())
      AppendRows(song.bfNotes, player);
  }

  // Section rules count rows after cutting, not chart sections: a one-sided section of 16 notes is
  // two rows here. Numbering comes last, so dropped rows leave no gaps.
  if (!ApplySectionRule(song, title, modKey, why)) return std::nullopt;
  song.dadNoteCount = Number(song.dadNotes);
  song.bfNoteCount = Number(song.bfNotes);
  return song;
}

}  // namespace

// A title given a new branch in ApplySectionRule also has to go into SECTION_RULE_TITLES, or this
// returns false for it unless it has a lane rule.
bool SongReader::HasTitleRule(std::string_view title) {
  return LaneRuleOf(title) != LaneRule::Default ||
         std::find(std::begin(SECTION_RULE_TITLES), std::end(SECTION_RULE_TITLES), title) !=
             std::end(SECTION_RULE_TITLES);
}

// The rules go by the title inside the chart; chartName only labels the log line. error is written
// on rejection alone, so after a successful read it still holds what the caller had in it.
std::optional<Song> SongReader::Read(const JsonNode& data, const std::string& modKey, std::string_view chartName,
                                     std::string* error, bool logRejection) {
  std::string why;
  std::optional<Song> song = ReadSong(data, modKey, why);
  if (!song) {
    if (logRejection) platform::Log::Error("charts", "{}: not read: {}", chartName, why);
    if (error) *error = why;
  }
  return song;
}

std::optional<Song> SongReader::ReadText(std::string_view text, const std::string& modKey,
                                         std::string_view chartName, std::string* error, bool logRejection) {
  std::string why;
  // The size is tested first, so the parser never sees an oversized text; one of exactly
  // MAX_CHART_BYTES is still parsed.
  auto document = text.size() > MAX_CHART_BYTES ? nullptr : platform::JsonDocument::Parse(text, &why);
  if (!document) {
    why = text.size() > MAX_CHART_BYTES ? "is larger than " + std::to_string(MAX_CHART_BYTES) + " bytes"
                                        : "malformed JSON: " + why;
    if (logRejection) platform::Log::Error("charts", "{}: not read: {}", chartName, why);
    if (error) *error = why;
    return std::nullopt;
  }
  // The document stays alive until Read returns, and the Song keeps no nodes of it.
  return Read(document->Root(), modKey, chartName, error, logRejection);
}

std::optional<Song> SongReader::ParseSongDataForTest(const JsonNode& data) {
  const std::string& modKey = GameConfig::SelectedModKey();
  return Read(data, modKey, "Prefabs/Data/" + GameConfig::ChartKey(modKey));
}

std::optional<Song> SongReader::LoadForMod(const std::string& modKey, std::string* error) {
  std::string path = "Prefabs/Data/" + GameConfig::ChartKey(modKey);
  auto text = platform::Resources::Get().LoadText(path);
  if (!text || text->empty()) {
    // The resource loader has logged the missing file already.
    if (error) *error = "the chart resource is missing";
    return std::nullopt;
  }
  // The full mod key is passed on, not the chart key: "hollow hymn blue" loads the shared "hollow
  // hymn" chart, and ColourCut still needs the word "blue" to pick its rows.
  return ReadText(*text, modKey, path, error);
}

}  // namespace hymnal
