#pragma once
// hymnal --replay FILE: the battle of a replay, played back headless or in the window, with
// --record its video. The file is read and checked before anything else runs: a file that is
// cut, garbled, from another version or of a chart that changed since gives one line on
// stderr and the run does not start.
#include "app/command_line.h"

namespace platform {
class Engine;
}

namespace hymnal {

// Queues the replay of --replay for the first battle, or prints why it cannot and returns false.
// Headless, the run then ends two seconds after the battle's result shows (or at --seconds or
// --frames, when sooner).
bool PrepareReplayRun(const CommandLine& c, platform::Engine& engine);

}  // namespace hymnal
