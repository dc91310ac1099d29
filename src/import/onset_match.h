#pragma once
// How well a list of note times matches the true ones: each found time may claim one true
// time within the tolerance, nearest first in time order.
#include <vector>

namespace hymnal {

struct OnsetMatch {
  int matched = 0;
  double precision = 0.0;  // matched / found
  double recall = 0.0;     // matched / true
  double fMeasure = 0.0;   // their harmonic mean
};

// Both lists ascending, seconds; tolerance seconds (±).
OnsetMatch MatchOnsets(const std::vector<double>& found, const std::vector<double>& truth, double tolerance);

}  // namespace hymnal
