#pragma once
// The desktop backend's real-time clock: seconds on a monotonic clock from an origin the
// backend picks, so that it reads the same as the engine's realtimeSinceStartup at the start
// of every frame. Safe to read from any thread once the origin is set.
#include <chrono>
#include <thread>

namespace platform {

class RealClock {
 public:
  using Steady = std::chrono::steady_clock;

  RealClock() : origin_(Steady::now()) {}

  double Now() const { return std::chrono::duration<double>(Steady::now() - origin_).count(); }
  // Moves the origin so that Now() reads `seconds` at this instant.
  void Reset(double seconds) {
    origin_ = Steady::now() - std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
  }
  Steady::time_point ToSteady(double seconds) const {
    return origin_ + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
  }
  void SleepUntil(double seconds) const { std::this_thread::sleep_until(ToSteady(seconds)); }

 private:
  Steady::time_point origin_;
};

}  // namespace platform
