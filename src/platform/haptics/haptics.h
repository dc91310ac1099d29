#pragma once
// Short vibration patterns for wrong taps. A backend that can vibrate (the desktop backend,
// through a gamepad's rumble) installs a sink; without one a pattern does nothing but is still
// counted and recorded, so tests can see which patterns the game asked for.
//
// Game thread only.
#include <functional>
#include <vector>

namespace platform {

enum class HapticPattern {
  LightImpact,  // one short, light pulse
  Failure,      // the error pattern: a few firm pulses
};

const char* HapticPatternName(HapticPattern pattern);

using HapticsSink = std::function<void(HapticPattern)>;

// Installs the sink patterns go to (an empty function removes it). Returns the previous one.
HapticsSink SetHapticsSink(HapticsSink sink);

namespace Haptics {
void LightImpact();
void Failure();
void Play(HapticPattern pattern);

// Every pattern asked for since the last ClearRecord, in order (whether or not a sink played
// it), and how many of one kind.
const std::vector<HapticPattern>& Recorded();
int Count(HapticPattern pattern);
void ClearRecord();
}  // namespace Haptics

}  // namespace platform
