/*
 * Counts a chart's notes per section, slides a window of PREVIEW_BARS sections over the counts and
 * turns the fullest window into seconds. A chart without sections falls back to the tempo alone,
 * and both ways end in one clamp to the song's length.
 */
#include "import/song_preview.h"

#include <algorithm>

namespace hymnal {
namespace {

// Four beats of 60 / bpm seconds each: 120 bpm gives 2 s. A tempo of zero or less gives 0 rather
// than a division by zero.
double BarSeconds(double bpm) { return bpm > 0.0 ? 240.0 / bpm : 0.0; }

SongPreview Within(double start, double end, double songSeconds) {
  // start is clamped first because it is the lower bound for end, so the window never runs
  // backwards. songSeconds must not be negative.
  start = std::clamp(start, 0.0, songSeconds);
  return {start, std::clamp(end, start, songSeconds)};
}

}  // namespace

SongPreview BusiestBars(const BuiltChart& chart, double songSeconds) {
  const std::vector<double>& starts = chart.sectionStarts;
  if (starts.empty()) return OpeningBars(chart.bpm, songSeconds);
  std::vector<int> counts(starts.size(), 0);
  for (const ChartNote& note : chart.notes)
    if (note.section >= 0 && size_t(note.section) < counts.size()) ++counts[size_t(note.section)];
  const size_t bars = size_t(PREVIEW_BARS);
  size_t best = 0;
  int bestCount = -1;
  // first == 0 lets a chart with fewer sections than the window through once.
  for (size_t first = 0; first == 0 || first + bars <= starts.size(); ++first) {
    int count = 0;
    for (size_t s = first; s < std::min(first + bars, starts.size()); ++s) count += counts[s];
    if (count > bestCount) {
      best = first;
      bestCount = count;
    }
  }
  // With 20 sections and best = 12 no section starts after the window, so the end comes from the
  // tempo: 16 s after the start at 120 bpm.
  const double end = best + bars < starts.size() ? starts[best + bars]
                                                 : starts[best] + double(PREVIEW_BARS) * BarSeconds(chart.bpm);
  return Within(starts[best], end, songSeconds);
}

SongPreview OpeningBars(double bpm, double songSeconds) {
  return Within(0.0, double(PREVIEW_BARS) * BarSeconds(bpm), songSeconds);
}

}  // namespace hymnal
