#pragma once
// A private X server (Xvfb) for the benchmarks that open a window, started once on first use
// and stopped at exit; SDL's dummy video driver when Xvfb is missing. Audio goes to SDL's disk
// driver, into /dev/null.
#include <sys/types.h>

#include <string>

class VirtualDisplay {
 public:
  // Starts the display if needed; returns the video driver in use, for benchmark labels.
  static const std::string& Driver();
  ~VirtualDisplay();

 private:
  VirtualDisplay();
  pid_t pid_ = -1;
  std::string driver_;
};
