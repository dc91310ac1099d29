#pragma once
// An imported chart as the game's chart JSON, and the check that both chart readers read back
// every note as it was built.
#include "import/chart_builder.h"

#include <string>

namespace hymnal {

// The title the chart carries: the song's own, unless the readers have a rule for that title,
// which an imported song must not get; then the title with " (imported)".
std::string ChartTitle(const std::string& title);

// {"song": {"song": title, "bpm": bpm, "notes": [sections]}}: every section of four beats in
// order, the player's with "mustHitSection" true, each note [ms, lane 0-3, hold ms].
std::string ChartText(const BuiltChart& chart, const std::string& title);

// Reads text with the section reader and the battle reader. Empty when both read every note
// of chart on its side, the battle lists keep MIN_SAME_LANE_GAP on every lane and no note is
// lost; otherwise the reason.
std::string CheckChartText(const std::string& text, const BuiltChart& chart);

}  // namespace hymnal
