#pragma once
// Haptic patterns as gamepad rumble: each pattern is a few pulses (strength of the low and high
// motors, length) at offsets from its start. Pure: the backend asks which pulses are due and
// plays them on every connected pad; with none connected nothing is played.
#include "platform/haptics/haptics.h"

#include <cstdint>
#include <vector>

namespace platform {

struct RumblePulse {
  double at = 0.0;      // seconds after the pattern starts
  uint16_t low = 0;     // low-frequency motor, 0..65535
  uint16_t high = 0;    // high-frequency motor, 0..65535
  uint32_t millis = 0;  // how long the motors run
};

// The pulses of a pattern, in order of time.
const std::vector<RumblePulse>& RumblePulses(HapticPattern pattern);

class RumbleSchedule {
 public:
  // A new pattern replaces what is left of the previous one.
  void Start(HapticPattern pattern, double now);
  // Pulses due at `now` that have not been played yet, in order; each is returned once.
  void TakeDue(double now, std::vector<RumblePulse>& out);
  bool idle() const { return next_ >= pulses_.size(); }

 private:
  std::vector<RumblePulse> pulses_;
  double start_ = 0.0;
  size_t next_ = 0;
};

}  // namespace platform
