// The generator's own reading of a chart into rows, as the section reader cuts them: used to
// check the shipped charts (row counts per colour, the time limit of the player's side) and
// to find the sections of each colour for the capture excerpts.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct Arrangement;

struct ChartRows {
  // For each side, one entry per row: the index of the chart section it came from and its
  // note count.
  std::vector<std::pair<int, int>> dad;
  std::vector<std::pair<int, int>> bf;
};

// Rows of a chart before any per-song section rule (the default lane rule of the title).
ChartRows ReadRows(const nlohmann::json& chart);

// Inclusive row ranges kept by the colour cut for a mod key; empty ranges with keep=false
// mean "emptied"; a mod key with no colour word keeps everything (returns false).
struct ColourCut {
  std::vector<std::pair<int, int>> dad;
  std::vector<std::pair<int, int>> bf;
};
bool ColourCutOf(const std::string& modKey, ColourCut& cut);

// Chart sections holding the Dad rows that the colour cut keeps for a mod, in cut order.
std::vector<int> DadSectionsOfColourCut(const Arrangement& arr, const std::string& modKey);

// Checks a chart as both readers see it; throws with a message naming the chart on a fault:
// the player's notes before the time limit, no same-lane notes closer than 100 ms, holds
// ending before the next note of their lane, every colour range inside the row counts.
void ValidateChart(const std::string& name, const nlohmann::json& chart, int minDadRows, int minBfRows);

}  // namespace assetgen
