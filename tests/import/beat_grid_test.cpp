#include "import/beat_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace hymnal {
namespace {

// Onsets of a steady line: a note on each eighth that the pattern marks, with a little jitter.
std::vector<double> SteadyOnsets(double bpm, double start, double seconds, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-0.006, 0.006);
  std::bernoulli_distribution offBeat(0.4);
  std::vector<double> onsets;
  double eighth = 30.0 / bpm;
  for (int i = 0; start + i * eighth < seconds; ++i)
    if (i % 2 == 0 || offBeat(rng)) onsets.push_back(start + i * eighth + jitter(rng));
  return onsets;
}

TEST(BeatGrid, SnapsToTheNearestSixteenthAndExtendsPastBothEnds) {
  BeatGrid grid = SteadyGrid(0.5, 0.0, 0, 4.0);  // 120 bpm, bars on 0, 2, 4 s
  ASSERT_DOUBLE_EQ(grid.beats.front(), 0.0);
  struct Case {
    double time;
    int index;
    double snapped;
  };
  const Case cases[] = {
      {0.01, 0, 0.0},    {0.12, 1, 0.125}, {0.19, 2, 0.25},     {0.49, 4, 0.5},
      {1.93, 15, 1.875}, {5.26, 42, 5.25}, {-0.13, -1, -0.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    GridPoint p = SnapToSixteenth(grid, c.time);
    EXPECT_EQ(p.index, c.index);
    EXPECT_NEAR(p.time, c.snapped, 1e-9);
    EXPECT_NEAR(SixteenthTime(grid, c.index), c.snapped, 1e-9);
  }
  EXPECT_DOUBLE_EQ(BeatLengthAt(grid, 1.3), 0.5);
}

TEST(BeatGrid, BarsStartAtOrBeforeTheSongOnTheChosenBeat) {
  BeatGrid grid = SteadyGrid(0.5, 0.3, 1, 10.0);  // the bar's first beat at 0.8 s
  EXPECT_LE(grid.beats.front(), 0.0);
  EXPECT_GT(grid.beats.front(), -2.0);
  EXPECT_NEAR(std::fmod(0.8 - grid.beats.front(), 2.0), 0.0, 1e-9);
  EXPECT_GE(grid.beats.back(), 10.0);
}

// The tempo comes from the onsets, not from the detector's beats: those may be off by several
// per cent, as aubio's are on a line without drums.
TEST(BeatGrid, FitsTheTempoAndPhaseOfTheOnsets) {
  struct Case {
    double bpm, start, beatsBpm;
  };
  const Case cases[] = {{136, 0.4, 128}, {150, 1.6, 143}, {97, 0.05, 101}, {174, 2.2, 170}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bpm);
    std::vector<double> onsets = SteadyOnsets(c.bpm, c.start, 200.0, unsigned(c.bpm));
    std::vector<double> beats;
    for (double t = 0.3; t < 200.0; t += 60.0 / c.beatsBpm) beats.push_back(t);
    auto grid = FindBeatGrid(beats, onsets, 0.0, 200.0);
    ASSERT_TRUE(grid);
    EXPECT_NEAR(grid->bpm, c.bpm, c.bpm * 0.002);
    EXPECT_GT(grid->fit, 0.95);
    // The notes on beats land on beats, late in the song too.
    for (double t : {c.start, c.start + 100 * 60.0 / c.bpm, c.start + 400 * 60.0 / c.bpm}) {
      GridPoint p = SnapToSixteenth(*grid, t);
      EXPECT_EQ(p.index % 4, 0) << t;
      EXPECT_NEAR(p.time, t, 0.01) << t;
    }
  }
}

TEST(BeatGrid, FindsNoGridWithoutABeat) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> anywhere(0.0, 60.0);
  std::vector<double> scattered(300);
  for (double& t : scattered) t = anywhere(rng);
  std::sort(scattered.begin(), scattered.end());
  std::vector<double> beats = {1.0, 1.5, 2.0, 2.5, 3.0};
  EXPECT_FALSE(FindBeatGrid(beats, scattered, 0.0, 60.0)) << "onsets at random";
  EXPECT_FALSE(FindBeatGrid({1.0, 1.5, 2.0}, SteadyOnsets(120, 0, 60, 1), 0.0, 60.0)) << "three beats";
  EXPECT_FALSE(FindBeatGrid(beats, {1.0, 1.5, 2.0, 2.5, 3.0}, 0.0, 60.0)) << "five onsets";
}

}  // namespace
}  // namespace hymnal
