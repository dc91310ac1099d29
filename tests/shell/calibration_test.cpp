// Calibration turns taps along with the click track into an audio offset, or refuses them.
#include "shell/calibration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hymnal {
namespace {

// Taps at each click plus the offset of its index (cycled), for the first `count` clicks.
std::vector<double> Taps(const std::vector<double>& offsets, int count) {
  // Callers must pass at least one offset, since its size is the divisor of the cycling index, and
  // a count no larger than the number of clicks, because neither vector access is bounds-checked.
  const std::vector<double> clicks = Calibration::ClickTimes();
  std::vector<double> taps;
  for (int i = 0; i < count; ++i)
    taps.push_back(clicks[static_cast<size_t>(i)] + offsets[static_cast<size_t>(i) % offsets.size()]);
  return taps;
}

// Median and spread can be worked out by hand. In "late with jitter" the sorted offsets are four
// each of 30, 38, 42 and 50, so the median lies midway between 38 and 42, at 40. The expected
// spread of 8 equals the distance between the interpolated quartiles, 36 and 44.
TEST(CalibrationTest, MedianOfTheTapsOrARefusal) {
  const struct {
    std::string name;
    std::vector<double> taps;
    bool accepted;
    int offsetMs;
    double spreadMs;
  } cases[] = {
      {"on every click", Taps({0.0}, 16), true, 0, 0.0},
      {"late with jitter", Taps({38.0, 42.0, 30.0, 50.0}, 16), true, 40, 8.0},
      {"early", Taps({-25.0, -21.0}, 12), true, -23, 4.0},
      {"one wild tap moves nothing",
       [] {
         auto t = Taps({10.0}, 16);
         // Only this tap moves, to 260 ms late; the other fifteen still hold the median at 10.
         t[3] += 250.0;
         return t;
       }(),
       true, 10, 0.0},
      {"past the limit", Taps({260.0}, 16), true, 200, 0.0},
      {"eight taps are enough", Taps({5.0}, 8), true, 5, 0.0},
      {"seven are too few", Taps({5.0}, 7), false, 0, 0.0},
      {"double taps count once",
       [] {
         auto t = Taps({0.0}, 7);
         t.push_back(t.back() + 20.0);
         return t;
       }(),
       false, 0, 0.0},
      {"too spread", Taps({-40.0, 40.0}, 16), false, 0, 80.0},
      {"none", {}, false, 0, 0.0},
  };
  for (const auto& c : cases) {
    const CalibrationResult r = Calibration::Evaluate(c.taps, Calibration::ClickTimes());
    EXPECT_EQ(r.accepted, c.accepted) << c.name << ": " << r.message;
    if (c.accepted) {
      EXPECT_EQ(r.offsetMs, c.offsetMs) << c.name;
    }
    // Spread is checked for refusals too, while the offset counts only when accepted.
    EXPECT_NEAR(r.spreadMs, c.spreadMs, 1e-9) << c.name;
    EXPECT_FALSE(r.message.empty()) << c.name;
  }
}

}  // namespace
}  // namespace hymnal
