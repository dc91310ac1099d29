// Frame pacing against a hand-driven clock, and rumble patterns in time.
#include "platform/backend/sdl/frame_pacer.h"
#include "platform/backend/sdl/rumble.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FramePacer, SteadyRateDoesNotDriftWhateverTheFramesCost) {
  FramePacer pacer;
  double now = 10.0;
  const double start = now;
  for (int k = 1; k <= 6000; ++k) {
    pacer.BeginFrame(now, 60);
    // Work of varying length, and a wake-up a little late after each sleep.
    const double work = 0.002 + 0.010 * ((k * 7) % 5) / 4.0;
    const double deadline = pacer.Deadline(now + work);
    ASSERT_NEAR(deadline, start + k / 60.0, 1e-9) << "frame " << k;
    now = deadline + 0.0004;
  }
}

TEST(FramePacer, SlowFramesCatchUpWithinAPeriodAndDropLargerDebts) {
  FramePacer pacer;
  const double p = 1.0 / 30;
  pacer.BeginFrame(0.0, 30);
  EXPECT_DOUBLE_EQ(pacer.Deadline(0.01), p);
  // Half a period late: no sleep, and the next frame is still due on the grid.
  pacer.BeginFrame(p, 30);
  EXPECT_DOUBLE_EQ(pacer.Deadline(2.5 * p), 2 * p);
  pacer.BeginFrame(2.5 * p, 30);
  EXPECT_DOUBLE_EQ(pacer.Deadline(2.6 * p), 3 * p);
  // A stall of seconds: start afresh from now rather than run frames back to back.
  pacer.BeginFrame(3 * p, 30);
  EXPECT_DOUBLE_EQ(pacer.Deadline(5.0), 5.0);
  pacer.BeginFrame(5.0, 30);
  EXPECT_DOUBLE_EQ(pacer.Deadline(5.01), 5.0 + p);
}

TEST(FramePacer, NewRateCountsFromItsFirstFrameAndNoRateNeverSleeps) {
  FramePacer pacer;
  pacer.BeginFrame(0.0, 30);
  pacer.Deadline(0.01);
  pacer.BeginFrame(1.0 / 30, 60);
  EXPECT_DOUBLE_EQ(pacer.Deadline(0.04), 1.0 / 30 + 1.0 / 60);
  pacer.BeginFrame(0.06, 0);
  EXPECT_DOUBLE_EQ(pacer.Deadline(0.07), 0.07);
  pacer.BeginFrame(0.07, 60);
  EXPECT_DOUBLE_EQ(pacer.Deadline(0.08), 0.07 + 1.0 / 60);
}

TEST(FramePacer, AWakeStartsTheNextFrameAtOnceAndTheGridRestartsFromIt) {
  FramePacer pacer;
  const double p = 1.0 / 30;
  pacer.BeginFrame(0.0, 30);
  EXPECT_DOUBLE_EQ(pacer.Deadline(0.005), p);
  // A tap 12 ms into the sleep: the next frame is due then, and its followers a period apart.
  pacer.Wake(0.012);
  pacer.BeginFrame(0.012, 30);
  EXPECT_DOUBLE_EQ(pacer.Deadline(0.02), 0.012 + p);
  pacer.BeginFrame(0.012 + p, 30);
  EXPECT_DOUBLE_EQ(pacer.Deadline(0.012 + p + 0.01), 0.012 + 2 * p);
  // Waking at or after the deadline changes nothing; nor does waking a loop with no rate.
  pacer.BeginFrame(0.012 + 2 * p, 30);
  const double due = pacer.Deadline(0.012 + 2 * p + 0.01);
  pacer.Wake(due + 0.001);
  pacer.BeginFrame(due + 0.001, 30);
  EXPECT_DOUBLE_EQ(pacer.Deadline(due + 0.002), due + p);
  FramePacer unpaced;
  unpaced.BeginFrame(1.0, 0);
  unpaced.Wake(1.0);
  EXPECT_DOUBLE_EQ(unpaced.Deadline(1.01), 1.01);
}

TEST(Rumble, PulsesComeDueOnceAndANewPatternReplacesTheOld) {
  RumbleSchedule s;
  std::vector<RumblePulse> due;
  EXPECT_TRUE(s.idle());
  s.Start(HapticPattern::Failure, 100.0);
  s.TakeDue(100.0, due);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_GT(due[0].low, 0);
  EXPECT_GT(due[0].millis, 0u);
  s.TakeDue(100.05, due);
  EXPECT_EQ(due.size(), 1u);
  // A late frame gets every pulse that came due meanwhile, in order.
  s.TakeDue(100.31, due);
  EXPECT_EQ(due.size(), RumblePulses(HapticPattern::Failure).size());
  EXPECT_TRUE(s.idle());

  due.clear();
  s.Start(HapticPattern::Failure, 200.0);
  s.TakeDue(200.0, due);
  s.Start(HapticPattern::LightImpact, 200.01);
  s.TakeDue(201.0, due);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[1].millis, RumblePulses(HapticPattern::LightImpact)[0].millis);
  EXPECT_TRUE(s.idle());
}

}  // namespace
}  // namespace platform
