#pragma once
// When the next frame may start, for a target frame rate, without drift: frame k of a run at a
// steady rate starts at start + k / rate however long each frame took, as long as the frames
// keep up. A frame that falls more than one period behind drops the debt instead of rushing
// the following frames to catch up. Input wakes the loop early and the grid restarts from the
// woken frame. Pure: times come in as seconds.
namespace platform {

class FramePacer {
 public:
  // A frame began at `now` with this target rate (<= 0: as fast as possible).
  void BeginFrame(double now, int targetFrameRate);
  // The frame's work ended at `now`: returns the time to sleep until (<= now: no sleep).
  double Deadline(double now);
  // An input event woke the sleep before the deadline at `now`: the next frame starts at once,
  // and the frames after it step on from there (frame k at now + k / rate), so a tap is
  // answered without waiting out the period.
  void Wake(double now);

  int rate() const { return rate_; }

 private:
  int rate_ = 0;
  double frameStart_ = 0.0;
  double next_ = 0.0;     // when the next frame is due
  bool running_ = false;  // next_ follows from earlier frames at the same rate
};

}  // namespace platform
