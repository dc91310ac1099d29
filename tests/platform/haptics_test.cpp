/*
 * Checks that haptic patterns are recorded whether or not a sink is installed, and that an
 * installed sink receives them in call order. The record and the sink are shared static state, so
 * the test clears the record first and puts the previous sink back.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HapticsTest, PatternsAreRecordedAndReachTheInstalledSink) {
  Haptics::ClearRecord();
  Haptics::LightImpact();  // no sink: a no-op, but recorded
  std::vector<HapticPattern> played;
  // The lambda holds played by reference, so it must not stay installed after this test returns.
  HapticsSink previous = SetHapticsSink([&](HapticPattern p) { played.push_back(p); });
  Haptics::Failure();
  Haptics::LightImpact();
  EXPECT_EQ(played, (std::vector<HapticPattern>{HapticPattern::Failure, HapticPattern::LightImpact}));
  EXPECT_EQ(Haptics::Recorded(), (std::vector<HapticPattern>{HapticPattern::LightImpact, HapticPattern::Failure,
                                                             HapticPattern::LightImpact}));
  // Two, though played holds only one: the impact made before the sink was installed counts too.
  EXPECT_EQ(Haptics::Count(HapticPattern::LightImpact), 2);
  EXPECT_EQ(Haptics::Count(HapticPattern::Failure), 1);

  SetHapticsSink(std::move(previous));
  Haptics::Failure();
  EXPECT_EQ(played.size(), 2u);  // the sink is gone
  Haptics::ClearRecord();
  EXPECT_TRUE(Haptics::Recorded().empty());
  EXPECT_STREQ(HapticPatternName(HapticPattern::Failure), "failure");
}

}  // namespace
}  // namespace platform
