#pragma once
// Small helpers for the chart tests: fixture text, compact summaries of rows, and charts built
// in code with one note per section so a summary shows which sections a rule kept.
#include "charts/note.h"
#include "platform/util/float_text.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hymnal::test {

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(HYMNAL_FIXTURE_DIR) + "/charts/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string Shortest(float v) {
  char buffer[32];
  auto end = platform::FloatText::ToChars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

// "time/lane/length" per note, rows separated by " | ".
inline std::string Rows(const std::vector<Section>& rows) {
  std::string out;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r) out += " | ";
    for (size_t n = 0; n < rows[r].size(); ++n) {
      const Note& note = rows[r][n];
      if (n) out += " ";
      out += Shortest(note.time) + "/" + std::to_string(note.direct) + "/" + Shortest(note.length);
    }
  }
  return out;
}

// Charts of one-note sections: Dad section k at k s, Bf section k at BF_OFFSET + k s.
inline constexpr int BF_OFFSET = 300;

// swapped: the lane banks of the titles that give the player the lanes 4-7 on must-hit.
inline std::string SectionChart(const std::string& title, int dadSections, int bfSections, bool swapped = false) {
  std::string notes;
  auto add = [&](int ms, int lane) {
    if (!notes.empty()) notes += ",";
    notes +=
        "{\"mustHitSection\":true,\"sectionNotes\":[[" + std::to_string(ms) + "," + std::to_string(lane) + ",0]]}";
  };
  for (int k = 0; k < dadSections; ++k) add(1000 * k, swapped ? 0 : 4);
  for (int k = 0; k < bfSections; ++k) add(1000 * (BF_OFFSET + k), swapped ? 4 : 0);
  return "{\"song\":{\"song\":\"" + title + "\",\"bpm\":120,\"notes\":[" + notes + "]}}";
}

// Where each row of a SectionChart came from: "d3" for Dad section 3, "b3" for Bf section 3,
// runs compressed ("d0-13,d60-75"); a row that is not one chart note shows as "[n]".
inline std::string Origins(const std::vector<Section>& rows) {
  std::vector<std::string> names;
  std::string out;
  char side = 0;
  int first = -1, last = -1;
  auto flush = [&] {
    if (first < 0) return;
    if (!out.empty()) out += ",";
    out += std::string(1, side) + std::to_string(first) + (last > first ? "-" + std::to_string(last) : "");
    first = last = -1;
  };
  for (const Section& row : rows) {
    if (row.size() != 1) {
      flush();
      if (!out.empty()) out += ",";
      out += "[" + std::to_string(row.size()) + "]";
      continue;
    }
    int t = static_cast<int>(row[0].time);
    char s = t >= BF_OFFSET ? 'b' : 'd';
    int k = t >= BF_OFFSET ? t - BF_OFFSET : t;
    if (first >= 0 && s == side && k == last + 1) {
      last = k;
      continue;
    }
    flush();
    side = s;
    first = last = k;
  }
  flush();
  return out;
}

}  // namespace hymnal::test
