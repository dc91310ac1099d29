#include "platform/backend/sdl/rumble.h"

namespace platform {

const std::vector<RumblePulse>& RumblePulses(HapticPattern pattern) {
  // A light tap: one short buzz of the small motor. Failure: three firm pulses of both.
  static const std::vector<RumblePulse> LIGHT = {{0.0, 0x2000, 0x6000, 40}};
  static const std::vector<RumblePulse> FAILURE = {
      {0.0, 0xC000, 0xA000, 90}, {0.15, 0xC000, 0xA000, 90}, {0.30, 0xC000, 0xA000, 140}};
  static const std::vector<RumblePulse> NONE;
  switch (pattern) {
    case HapticPattern::LightImpact: return LIGHT;
    case HapticPattern::Failure: return FAILURE;
  }
  return NONE;
}

void RumbleSchedule::Start(HapticPattern pattern, double now) {
  pulses_ = RumblePulses(pattern);
  start_ = now;
  next_ = 0;
}

void RumbleSchedule::TakeDue(double now, std::vector<RumblePulse>& out) {
  while (next_ < pulses_.size() && start_ + pulses_[next_].at <= now) out.push_back(pulses_[next_++]);
}

}  // namespace platform
