/*
 * Scores detected times against reference times by greedy one-to-one matching. Found times choose
 * in list order and are not revisited, so an early choice can take a time that a later one was
 * nearer to.
 */
#include "import/onset_match.h"

#include <algorithm>
#include <cmath>

namespace hymnal {

OnsetMatch MatchOnsets(const std::vector<double>& found, const std::vector<double>& truth, double tolerance) {
  OnsetMatch m;
  std::vector<bool> used(truth.size(), false);
  for (double t : found) {
    // A binary search for the window's start, which is why truth must be ascending.
    auto it = std::lower_bound(truth.begin(), truth.end(), t - tolerance);
    size_t best = truth.size();
    for (; it != truth.end() && *it <= t + tolerance; ++it) {
      size_t k = size_t(it - truth.begin());
      // The strict comparison keeps the earlier of two equally near times.
      if (!used[k] && (best == truth.size() || std::fabs(*it - t) < std::fabs(truth[best] - t))) best = k;
    }
    if (best == truth.size()) continue;
    used[best] = true;
    ++m.matched;
  }
  m.precision = found.empty() ? 0.0 : double(m.matched) / double(found.size());
  m.recall = truth.empty() ? 0.0 : double(m.matched) / double(truth.size());
  // With 3 matches of 4 found and 6 true, precision is 0.75, recall 0.5 and this 0.6. The test
  // avoids 0 / 0.
  m.fMeasure = m.precision + m.recall > 0.0 ? 2.0 * m.precision * m.recall / (m.precision + m.recall) : 0.0;
  return m;
}

}  // namespace hymnal
