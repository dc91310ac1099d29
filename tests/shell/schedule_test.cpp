/*
 * Checks delayed callbacks tied to a host component, stepping a scene harness through frames and
 * comparing counters. Delays run on real or game time, and a queued call first waits for a
 * predicate. Checks sit just before and just after each deadline, so early and late calls both
 * fail.
 */
#include "shell/schedule.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/harness/scene_harness.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

class ScheduleTest : public ::testing::Test {
 protected:
  platform::SceneHarness h;
  platform::Component* host = platform::GameObject::Create("host")->AddComponent<platform::Component>();
};

TEST_F(ScheduleTest, RealTimeWaitEndsWhileTheGameClockIsPaused) {
  platform::Time::SetTimeScale(0.0f);
  int real = 0, scaled = 0;
  Schedule(host, 0.5f, [&] { ++real; });
  ScheduleScaled(host, 0.5f, [&] { ++scaled; });
  h.Seconds(0.45);
  EXPECT_EQ(real, 0);
  h.Seconds(0.1);
  EXPECT_EQ(real, 1);
  h.Seconds(2.0);
  EXPECT_EQ(scaled, 0);  // game time has not moved

  platform::Time::SetTimeScale(1.0f);
  h.Seconds(0.55);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(real, 1);
}

TEST_F(ScheduleTest, QueueWaitsForThePredicateThenForTheDelay) {
  int frames = 0, queued = 0, done = 0;
  // The predicate returns true to keep waiting: its tenth call tests 10 < 10 and ends the wait,
  // and only then does the 0.5 s delay start.
  QueueSchedule(
      host, 0.5f, [&] { ++done; }, [&] { ++queued; }, [&] { return ++frames < 10; });
  h.Frames(5);
  EXPECT_EQ(queued, 0);
  h.Frames(5);
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(queued, 1);
  EXPECT_EQ(done, 0);
  h.Seconds(0.55);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(queued, 1);
}

TEST_F(ScheduleTest, CallsStopWithTheirHostAndAcceptNoCallback) {
  int calls = 0;
  Schedule(host, 0.1f, [&] { ++calls; });
  Schedule(host, 0.1f, nullptr);
  QueueSchedule(
      host, 0.0f, nullptr, [&] { ++calls; }, nullptr);  // no predicate: no wait for one
  // Already 1 before any frame runs, so the queued callback fired inside the call itself.
  EXPECT_EQ(calls, 1);
  host->gameObject()->SetActive(false);
  h.Seconds(0.5);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hymnal
