#include "platform/backend/sdl/frame_pacer.h"

namespace platform {

void FramePacer::BeginFrame(double now, int targetFrameRate) {
  if (targetFrameRate != rate_) running_ = false;
  rate_ = targetFrameRate;
  frameStart_ = now;
}

double FramePacer::Deadline(double now) {
  if (rate_ <= 0) {
    running_ = false;
    return now;
  }
  const double period = 1.0 / rate_;
  // A new rate (or the first frame) counts from this frame's start; later frames step on from
  // the previous deadline, never from when they happened to wake.
  next_ = running_ ? next_ + period : frameStart_ + period;
  running_ = true;
  if (next_ < now - period) next_ = now;
  return next_;
}

void FramePacer::Wake(double now) {
  if (running_ && now < next_) next_ = now;
}

}  // namespace platform
