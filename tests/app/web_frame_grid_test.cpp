// The browser build's choice of the animation frames that run a game frame.
#include <gtest/gtest.h>

#include <cmath>

#include "app/web_loop.h"

namespace hymnal {
namespace {

// Game frames taken in `seconds` of a screen at screenHz, its frames jittered by up to
// jitterMs either way.
int FramesTaken(double screenHz, int targetRate, double seconds, double jitterMs = 0.0) {
  WebFrameGrid grid;
  int taken = 0;
  const int frames = static_cast<int>(std::lround(screenHz * seconds));
  for (int i = 0; i < frames; ++i) {
    const double jitter = (i % 2 ? 1.0 : -1.0) * jitterMs;
    if (grid.Take(1000.0 + i * 1000.0 / screenHz + jitter, targetRate)) ++taken;
  }
  return taken;
}

TEST(WebFrameGrid, KeepsTheTargetRateOnScreensAsFastOrFaster) {
  struct Case {
    double screenHz;
    int target;
    int perTenSeconds;  // game frames in 10 s
  };
  for (const Case& c : {Case{60, 60, 600}, Case{60, 30, 300}, Case{90, 60, 600}, Case{120, 60, 600},
                        Case{120, 30, 300}, Case{144, 60, 600}, Case{90, 30, 300}}) {
    SCOPED_TRACE(testing::Message() << c.screenHz << " Hz screen, " << c.target << " fps game");
    EXPECT_NEAR(FramesTaken(c.screenHz, c.target, 10.0), c.perTenSeconds, 2);
    // Callbacks a millisecond early or late change nothing.
    EXPECT_NEAR(FramesTaken(c.screenHz, c.target, 10.0, 1.0), c.perTenSeconds, 2);
  }
}

TEST(WebFrameGrid, ASlowerScreenOrNoTargetRunsEveryAnimationFrame) {
  EXPECT_EQ(FramesTaken(30, 60, 10.0), 300);
  EXPECT_EQ(FramesTaken(144, 0, 10.0), 1440);
}

TEST(WebFrameGrid, AStallDoesNotMakeTheNextFramesRush) {
  WebFrameGrid grid;
  ASSERT_TRUE(grid.Take(0.0, 60));
  ASSERT_TRUE(grid.Take(500.0, 60));  // half a second without an animation frame
  // A 120 Hz screen after it: every other frame, not every one until the debt is paid.
  int taken = 0;
  for (int i = 1; i <= 120; ++i) taken += grid.Take(500.0 + i * 1000.0 / 120, 60) ? 1 : 0;
  EXPECT_NEAR(taken, 60, 1);
}

}  // namespace
}  // namespace hymnal
