#pragma once
// The beat grid of an imported song: beat times found from the analysis' beats and onsets,
// cut into sixteenths, with the bar lines that sections of four beats start on. Pure
// functions of their inputs, so the rules can be checked in a table.
#include <optional>
#include <vector>

namespace hymnal {

struct BeatGrid {
  // Every beat, ascending and evenly or nearly evenly spaced, from at or before the song's
  // start to past its end; seconds. beats[0] starts a bar.
  std::vector<double> beats;
  double bpm = 0.0;  // the tempo the beats keep, beats per minute
  // Share of the onsets within ONSET_TOLERANCE of a sixteenth of this grid, 0..1.
  double fit = 0.0;
};

// How close an onset must be to a grid point to count as on the grid; seconds.
inline constexpr double ONSET_TOLERANCE = 0.025;
// Below this share of onsets on the grid the song has no beat the game can chart.
inline constexpr double MIN_GRID_FIT = 0.5;

// Finds the grid: a steady tempo near the analysis' own (tempoHint beats per minute, from its
// beats) fitted to the onsets by least squares, or the analysis' beats as they stand when no
// steady tempo explains the onsets. No grid when there are fewer than 4 beats or 8 onsets,
// or when neither explains at least MIN_GRID_FIT of the onsets. duration is the song's
// length in seconds; the grid covers it.
std::optional<BeatGrid> FindBeatGrid(const std::vector<double>& beats, const std::vector<double>& onsets,
                                     double tempoHint, double duration);

// A grid of steady beats: period seconds apart, one of them at phase, covering 0..duration,
// with the bar starting on the beat barOffset (0..3) beats after phase.
BeatGrid SteadyGrid(double period, double phase, int barOffset, double duration);

// The sixteenth nearest a time: index 4 * beat + step from beats[0] (beats past either end
// extend the grid at its edge spacing), and the grid time of that sixteenth.
struct GridPoint {
  int index = 0;
  double time = 0.0;
};
GridPoint SnapToSixteenth(const BeatGrid& grid, double time);
// The time of sixteenth index on the grid, seconds.
double SixteenthTime(const BeatGrid& grid, int index);
// Length of the beat that holds a time, seconds.
double BeatLengthAt(const BeatGrid& grid, double time);

}  // namespace hymnal
