#pragma once
// Whole audio frames for spans of time: the fraction of a frame a span leaves over is owed to
// the next one, so frames taken over many spans never drift from time x sample rate.
#include <cmath>
#include <cstdint>

namespace platform {

struct FrameCarry {
  double owed = 0.0;  // frames, 0 <= owed < 1 between calls

  // The whole frames due after `seconds` more at `sampleRate` frames per second. A span that is
  // not positive (or not a number) gives none and leaves the owed fraction as it was.
  int64_t Take(double seconds, int sampleRate) {
    if (!(seconds > 0.0)) return 0;
    owed += seconds * sampleRate;
    const auto frames = static_cast<int64_t>(std::floor(owed));
    owed -= static_cast<double>(frames);
    return frames;
  }
};

}  // namespace platform
