#include "app/replay_run.h"

#include "platform/engine/engine.h"
#include "replay/replay_queue.h"

#include <cstdio>
#include <memory>

namespace hymnal {
namespace {

// Game time between the result screen of a played-back replay and the end of a headless run:
// the screen shows in the video.
constexpr double END_AFTER_SECONDS = 2.0;

}  // namespace

bool PrepareReplayRun(const CommandLine& c, platform::Engine& engine) {
  std::string error;
  if (!ReplayQueue::QueueFile(c.replay, &error)) {
    std::fprintf(stderr, "hymnal: %s\n", error.c_str());
    return false;
  }
  if (!c.headless) return true;  // the window stays on the result screen until it is closed
  auto endAt = std::make_shared<double>(-1.0);
  engine.AddFrameHook([&engine, endAt] {
    if (!ReplayQueue::Ended()) return;
    const double now = engine.time().realtimeSinceStartup;
    if (*endAt < 0.0) *endAt = now + END_AFTER_SECONDS;
    if (now + 1e-7 >= *endAt) engine.RequestQuit();
  });
  return true;
}

}  // namespace hymnal
