#include "import/beat_grid.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace hymnal {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// The steady tempo is searched this far either side of the hint; its aliases at 2/3 and 4/3 of
// the beat lie outside.
constexpr double SEARCH_SPAN = 0.15;
// Windows of the coarse search, seconds: short enough that a tempo a step off stays in phase.
constexpr double COARSE_WINDOW = 8.0;

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// How strongly the onsets fall on a grid of step seconds: the length of the mean of their
// phases on it, 0..1, summed over windows of `window` seconds (the whole song when 0).
double Coherence(const std::vector<double>& onsets, double step, double window) {
  double total = 0.0;
  std::complex<double> sum = 0.0;
  double windowEnd = onsets.front() + window;
  for (double t : onsets) {
    if (window > 0.0 && t >= windowEnd) {
      total += std::abs(sum);
      sum = 0.0;
      while (t >= windowEnd) windowEnd += window;
    }
    sum += std::polar(1.0, TWO_PI * t / step);
  }
  total += std::abs(sum);
  return total / double(onsets.size());
}

// The best step in [low, high] by coherence, searched in `steps` even steps.
double BestStep(const std::vector<double>& onsets, double low, double high, int steps, double window) {
  double best = low, bestScore = -1.0;
  for (int i = 0; i <= steps; ++i) {
    double step = low + (high - low) * i / steps;
    double score = Coherence(onsets, step, window);
    if (score > bestScore) {
      bestScore = score;
      best = step;
    }
  }
  return best;
}

// The time of the grid point nearest the onsets' mean phase on a grid of step seconds.
double PhaseOf(const std::vector<double>& onsets, double step) {
  std::complex<double> sum = 0.0;
  for (double t : onsets) sum += std::polar(1.0, TWO_PI * t / step);
  double phase = std::arg(sum) / TWO_PI * step;
  return phase < 0.0 ? phase + step : phase;
}

// Refits step and phase by least squares over the onsets within tolerance of the grid.
void Refit(const std::vector<double>& onsets, double& step, double& phase, double tolerance) {
  double sn = 0, st = 0, snn = 0, snt = 0, count = 0;
  for (double t : onsets) {
    double n = std::round((t - phase) / step);
    if (std::fabs(t - phase - n * step) > tolerance) continue;
    sn += n;
    st += t;
    snn += n * n;
    snt += n * t;
    count += 1;
  }
  double det = count * snn - sn * sn;
  if (count < 4 || det <= 0.0) return;
  step = (count * snt - sn * st) / det;
  phase = (st - step * sn) / count;
}

double GridFit(const BeatGrid& grid, const std::vector<double>& onsets) {
  int on = 0;
  for (double t : onsets)
    if (std::fabs(SnapToSixteenth(grid, t).time - t) <= ONSET_TOLERANCE) ++on;
  return onsets.empty() ? 0.0 : double(on) / double(onsets.size());
}

// Onsets on each of the four sixteenths of the beat (or beats of the bar), from a grid origin.
int MostCommonResidue(const std::vector<double>& onsets, double origin, double step, int modulo) {
  int counts[4] = {0, 0, 0, 0};
  for (double t : onsets) {
    double n = std::round((t - origin) / step);
    if (std::fabs(t - origin - n * step) > ONSET_TOLERANCE) continue;
    ++counts[((long long)n % modulo + modulo) % modulo];
  }
  return int(std::max_element(counts, counts + modulo) - counts);
}

// Extends a list of beats at its edge spacing to cover 0..duration and starts it on a bar.
BeatGrid GridFromBeats(std::vector<double> beats, const std::vector<double>& onsets, double duration) {
  BeatGrid grid;
  double first = beats[1] - beats[0];
  while (beats.front() > 0.0) beats.insert(beats.begin(), beats.front() - first);
  double last = beats[beats.size() - 1] - beats[beats.size() - 2];
  while (beats.back() < duration) beats.push_back(beats.back() + last);
  // Bars start on the beat that most on-grid onsets fall on.
  int counts[4] = {0, 0, 0, 0};
  for (double t : onsets) {
    auto it = std::lower_bound(beats.begin(), beats.end(), t - ONSET_TOLERANCE);
    if (it != beats.end() && std::fabs(*it - t) <= ONSET_TOLERANCE) ++counts[(it - beats.begin()) % 4];
  }
  int bar = int(std::max_element(counts, counts + 4) - counts);
  if (bar > 0) {
    double spacing = beats[1] - beats[0];
    for (int i = 0; i < 4 - bar; ++i) beats.insert(beats.begin(), beats.front() - spacing);
  }
  std::vector<double> diffs;
  for (size_t i = 1; i < beats.size(); ++i) diffs.push_back(beats[i] - beats[i - 1]);
  grid.bpm = 60.0 / Median(diffs);
  grid.beats = std::move(beats);
  return grid;
}

}  // namespace

BeatGrid SteadyGrid(double period, double phase, int barOffset, double duration) {
  BeatGrid grid;
  grid.bpm = 60.0 / period;
  double start = phase + barOffset * period;
  start -= std::ceil(start / (4.0 * period)) * 4.0 * period;  // the last bar line at or before 0
  int count = int(std::ceil((duration - start) / period)) + 1;
  for (int i = 0; i < count; ++i) grid.beats.push_back(start + i * period);
  return grid;
}

std::optional<BeatGrid> FindBeatGrid(const std::vector<double>& beats, const std::vector<double>& onsets,
                                     double tempoHint, double duration) {
  if (beats.size() < 4 || onsets.size() < 8 || duration <= 0.0) return std::nullopt;
  std::vector<double> diffs;
  for (size_t i = 1; i < beats.size(); ++i) diffs.push_back(beats[i] - beats[i - 1]);
  double hint = tempoHint > 0.0 ? 60.0 / tempoHint : Median(diffs);
  if (!(hint > 0.0)) return std::nullopt;

  // The sixteenth: coarse in windows (a tempo off by a step keeps its phase within one), then
  // fine over the whole song, then least squares over the onsets on it.
  double sixteenth = hint / 4.0;
  double step = BestStep(onsets, sixteenth * (1 - SEARCH_SPAN), sixteenth * (1 + SEARCH_SPAN), 300, COARSE_WINDOW);
  step = BestStep(onsets, step * 0.998, step * 1.002, 200, 0.0);
  double phase = PhaseOf(onsets, step);
  for (double tolerance : {0.04, 0.03, ONSET_TOLERANCE}) Refit(onsets, step, phase, tolerance);
  // The beat is the sixteenth that most onsets fall on; the bar starts on its busiest beat.
  double period = step * 4.0;
  double beatPhase = phase + MostCommonResidue(onsets, phase, step, 4) * step;
  int barOffset = MostCommonResidue(onsets, beatPhase, period, 4);
  BeatGrid steady = SteadyGrid(period, beatPhase, barOffset, duration);
  steady.fit = GridFit(steady, onsets);

  BeatGrid found = GridFromBeats(beats, onsets, duration);
  found.fit = GridFit(found, onsets);
  const BeatGrid& best = steady.fit >= found.fit ? steady : found;
  if (best.fit < MIN_GRID_FIT) return std::nullopt;
  return best;
}

double SixteenthTime(const BeatGrid& grid, int index) {
  const auto& b = grid.beats;
  int beat = index >= 0 ? index / 4 : -((-index + 3) / 4);
  int step = index - beat * 4;
  int last = int(b.size()) - 1;
  if (beat < 0) return b[0] + (index / 4.0) * (b[1] - b[0]);
  if (beat >= last) return b[size_t(last)] + ((index - last * 4) / 4.0) * (b[size_t(last)] - b[size_t(last - 1)]);
  return b[size_t(beat)] + step / 4.0 * (b[size_t(beat) + 1] - b[size_t(beat)]);
}

GridPoint SnapToSixteenth(const BeatGrid& grid, double time) {
  const auto& b = grid.beats;
  int last = int(b.size()) - 1;
  int index;
  if (time < b[0]) {
    index = int(std::lround((time - b[0]) / (b[1] - b[0]) * 4.0));
  } else if (time >= b[size_t(last)]) {
    index = last * 4 + int(std::lround((time - b[size_t(last)]) / (b[size_t(last)] - b[size_t(last - 1)]) * 4.0));
  } else {
    size_t i = size_t(std::upper_bound(b.begin(), b.end(), time) - b.begin()) - 1;
    index = int(i) * 4 + int(std::lround((time - b[i]) / (b[i + 1] - b[i]) * 4.0));
  }
  return {index, SixteenthTime(grid, index)};
}

double BeatLengthAt(const BeatGrid& grid, double time) {
  const auto& b = grid.beats;
  auto it = std::upper_bound(b.begin(), b.end(), time);
  if (it == b.begin()) return b[1] - b[0];
  if (it == b.end()) return b[b.size() - 1] - b[b.size() - 2];
  return *it - *(it - 1);
}

}  // namespace hymnal
