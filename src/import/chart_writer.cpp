/*
 * Turns a built chart into JSON text and reads such text back through two readers to see whether
 * they agree with it. ChartText sorts the notes into their sections; CheckChartText then compares
 * note counts side by side and hands the battle reader's lists to CheckLanes. The checks report by
 * string: empty means passed, and the first problem found ends the check.
 */
#include "import/chart_writer.h"

#include "charts/song_for_battle.h"
#include "charts/song_reader.h"
#include "platform/util/json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hymnal {
namespace {

// Seconds to milliseconds, kept to the microsecond: 1.2345678 becomes 1234567.8, rounds to 1234568
// and gives 1234.568.
double Ms(double seconds) { return std::round(seconds * 1e6) / 1e3; }

// The mod key the section reader is given; the chart's title has no rule, so no key matters.
constexpr const char* CHECK_MOD_KEY = "imported";

// Measures the gap from the end of the lane's previous note, so a hold pushes the earliest next
// start back by its length. A note out of time order gives too small a gap and is reported too.
std::string CheckLanes(const std::vector<Note>& notes, const char* side) {
  // Far enough in the past that a lane's first note passes the gap test.
  float lastEnd[4] = {-1e30f, -1e30f, -1e30f, -1e30f};
  for (const Note& n : notes) {
    // Must come before lastEnd is indexed, which has four entries.
    if (n.direct < 0 || n.direct > 3) return fmt::format("a {} note on lane {}", side, n.direct);
    if (n.time - lastEnd[n.direct] < float(MIN_SAME_LANE_GAP * 1000.0))
      return fmt::format("{} lane {} note at {} ms follows the last within {} ms", side, n.direct, n.time,
                         MIN_SAME_LANE_GAP * 1000.0);
    lastEnd[n.direct] = n.time + n.length;
  }
  return "";
}

}  // namespace

std::string ChartTitle(const std::string& title) {
  return SongReader::HasTitleRule(title) ? title + " (imported)" : title;
}

std::string ChartText(const BuiltChart& chart, const std::string& title) {
  using nlohmann::json;
  std::vector<json> sections(chart.playerSections.size());
  for (size_t s = 0; s < sections.size(); ++s)
    sections[s] = {{"sectionNotes", json::array()},
                   {"mustHitSection", bool(chart.playerSections[s])},
                   {"lengthInSteps", SECTION_SIXTEENTHS},
                   {"bpm", chart.bpm}};
  // A note's section must be an index into playerSections; the lookup does no bounds check.
  for (const ChartNote& n : chart.notes)
    sections[size_t(n.section)]["sectionNotes"].push_back(json::array({Ms(n.time), n.lane, Ms(n.length)}));
  json root = {{"song", {{"song", ChartTitle(title)}, {"bpm", chart.bpm}, {"notes", sections}}}};
  // dump() throws on a title that is not valid UTF-8.
  return root.dump();
}

std::string CheckChartText(const std::string& text, const BuiltChart& chart) {
  size_t player =
      size_t(std::count_if(chart.notes.begin(), chart.notes.end(), [](const ChartNote& n) { return n.player; }));
  size_t opponent = chart.notes.size() - player;
  std::string why;
  auto song = SongReader::ReadText(text, CHECK_MOD_KEY, "imported chart", &why, false);
  if (!song) return "the section reader rejects it: " + why;
  // Compared per side, so a note read on the wrong side shows although the total still fits.
  if (size_t(song->bfNoteCount) != player || size_t(song->dadNoteCount) != opponent)
    return fmt::format("the section reader reads {} player and {} opponent notes of {} and {}", song->bfNoteCount,
                       song->dadNoteCount, player, opponent);
  auto doc = platform::JsonDocument::Parse(text, &why);
  if (!doc) return "malformed JSON: " + why;
  SongForBattle battle = SongReader::ParseSongDataForBattle(doc->Root());
  if (battle.bfNotes.size() != player || battle.dadNotes.size() != opponent)
    return fmt::format("the battle reader reads {} player and {} opponent notes of {} and {}",
                       battle.bfNotes.size(), battle.dadNotes.size(), player, opponent);
  if (std::string lanes = CheckLanes(battle.bfNotes, "player"); !lanes.empty()) return lanes;
  return CheckLanes(battle.dadNotes, "opponent");
}

}  // namespace hymnal
