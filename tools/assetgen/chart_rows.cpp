/*
 * Cuts a chart's JSON into rows of at most 15 notes per side and checks charts against the
 * resulting counts. ReadRows does the cutting, and both the section lookup for a colour and the
 * validation start from its result, so a change to how it filters or splits notes shifts the row
 * numbers in which the colour table is written. Validation then walks the raw notes a second time
 * for timing, which the rows do not keep.
 */
#include "chart_rows.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "arrangement.h"
#include "charts.h"

namespace assetgen {
namespace {

constexpr double BF_TIME_LIMIT = 598.973;  // seconds; later player notes are dropped
constexpr int NOTES_PER_ROW = 15;

struct Flat {
  double timeMs;
  int lane;
  double lengthMs;
};

// Lanes 0-3 and 8-11 belong to the player in a must-hit section, 4-7 and 12 up otherwise.
bool IsLowLane(int lane) { return lane < 4 || (lane >= 8 && lane < 12); }

}  // namespace

ChartRows ReadRows(const nlohmann::json& chart) {
  ChartRows rows;
  const auto& sections = chart.at("song").at("notes");
  for (size_t si = 0; si < sections.size(); ++si) {
    const auto& sec = sections[si];
    // A skipped section still uses up its index, so the section numbers stored in the rows match
    // positions in the chart's notes array.
    if (!sec.contains("sectionNotes") || sec["sectionNotes"].empty()) continue;
    bool mustHit = sec.value("mustHitSection", false);
    std::vector<double> player, opponent;
    for (const auto& e : sec["sectionNotes"]) {
      int lane = int(e[1].get<double>());
      // Negative lanes are events, such as the camera zooms ChartJson writes on lane -1, and count
      // for neither side.
      if (lane < 0) continue;
      if (e.size() > 3 && e[3].is_string() && e[3].get<std::string>() == "Hurt Note") continue;
      bool low = IsLowLane(lane);
      bool isPlayer = mustHit ? low : !low;
      double t = e[0].get<double>() / 1000.0;
      if (isPlayer) {
        // Dropping happens before the sides are compared, so a duet section whose player notes all
        // fall past the limit is cut as an opponent section.
        if (t >= BF_TIME_LIMIT) continue;
        player.push_back(t);
      } else {
        opponent.push_back(t);
      }
    }
    // Splits one side's notes into full rows and a remainder: 31 notes give rows of 15, 15 and 1,
    // all carrying this section's index.
    auto cut = [&](std::vector<double>& list, std::vector<std::pair<int, int>>& out) {
      int n = int(list.size());
      for (int start = 0; start < n; start += NOTES_PER_ROW)
        out.push_back({int(si), std::min(NOTES_PER_ROW, n - start)});
    };
    // Only a section with notes from a single side yields rows; a duet section yields none, and
    // one holding nothing but events cuts an empty list.
    if (player.empty())
      cut(opponent, rows.dad);
    else if (opponent.empty())
      cut(player, rows.bf);
  }
  return rows;
}

bool ColourCutOf(const std::string& modKey, ColourCut& cut) {
  struct Row {
    const char* word;
    std::vector<std::pair<int, int>> dad, bf;
  };
  // Row ranges are inclusive at both ends and together cover Dad rows 0-201 and Bf rows 0-107
  // without gap or overlap, which is why the hymn charts are validated for at least 202 and 108
  // rows.
  static const std::vector<Row> table = {
      {"blue", {{0, 13}, {60, 75}}, {{0, 14}, {37, 48}}},
      {"green", {{14, 29}}, {{15, 25}}},
      {"orange", {{30, 42}}, {{26, 34}}},
      {"purple", {{43, 59}}, {{35, 36}}},
      {"pink", {{76, 100}}, {{49, 71}}},
      {"yellow", {{101, 120}}, {{72, 85}}},
      {"red", {{121, 157}}, {{86, 107}}},
      {"prism", {{158, 201}}, {}},
  };
  for (const auto& r : table) {
    if (modKey.find(r.word) != std::string::npos) {
      cut.dad = r.dad;
      cut.bf = r.bf;
      return true;
    }
  }
  return false;
}

std::vector<int> DadSectionsOfColourCut(const Arrangement& arr, const std::string& modKey) {
  ChartRows rows = ReadRows(ChartJson(arr));
  ColourCut cut;
  if (!ColourCutOf(modKey, cut)) throw std::runtime_error("no colour in " + modKey);
  std::vector<int> out;
  for (auto [a, b] : cut.dad)
    for (int r = a; r <= b; ++r) {
      // Two rows of one long section share its index, so it is listed once; at() throws if the
      // chart has fewer rows than the table expects.
      int s = rows.dad.at(size_t(r)).first;
      if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
  return out;
}

void ValidateChart(const std::string& name, const nlohmann::json& chart, int minDadRows, int minBfRows) {
  auto fail = [&](const std::string& what) { throw std::runtime_error(fmt::format("chart {}: {}", name, what)); };
  ChartRows rows = ReadRows(chart);
  if (int(rows.dad.size()) < minDadRows) fail(fmt::format("{} Dad rows, want {}", rows.dad.size(), minDadRows));
  if (int(rows.bf.size()) < minBfRows) fail(fmt::format("{} Bf rows, want {}", rows.bf.size(), minBfRows));

  // The battle lanes: player and opponent lists as the battle reader sorts them.
  std::vector<Flat> sides[2];
  for (const auto& sec : chart.at("song").at("notes")) {
    bool mustHit = sec.value("mustHitSection", false);
    for (const auto& e : sec.value("sectionNotes", nlohmann::json::array())) {
      int lane = int(e[1].get<double>());
      if (lane < 0) continue;
      if (e.size() > 3 && e[3].is_string() && e[3].get<std::string>() == "Hurt Note") continue;
      bool low = IsLowLane(lane);
      bool isPlayer = mustHit ? low : !low;
      double t = e[0].get<double>();
      if (isPlayer && t >= BF_TIME_LIMIT * 1000.0) fail(fmt::format("player note at {} ms", t));
      // Lanes 0, 4, 8 and 12 all fold to 0, so the spacing check sees the four lanes of a side
      // whichever bank a note was written in.
      sides[isPlayer ? 1 : 0].push_back({t, lane % 4, e[2].get<double>()});
    }
  }
  for (auto& list : sides) {
    std::sort(list.begin(), list.end(), [](const Flat& a, const Flat& b) { return a.timeMs < b.timeMs; });
    double lastEnd[4] = {-1e9, -1e9, -1e9, -1e9};
    for (const auto& n : list) {
      // The gap runs from the end of the previous hold: a note at 1000 ms held for 300 ms lets the
      // next one start at 1400 ms, but not at 1399.
      if (n.timeMs - lastEnd[n.lane] < 100.0)
        fail(fmt::format("lane {} note at {} ms follows the last within 100 ms", n.lane, n.timeMs));
      lastEnd[n.lane] = n.timeMs + n.lengthMs;
    }
  }
}

}  // namespace assetgen
