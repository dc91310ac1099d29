#pragma once
// The replay the next battle plays back, handed over by whoever starts one: the command line
// (--replay), the results screen's "Watch replay", the mod selection's list of replays.
#include "replay/replay_file.h"

#include <memory>
#include <string>

namespace hymnal {

struct QueuedReplay {
  std::shared_ptr<const Replay> replay;  // null: none queued
  std::string path;                      // of its file
};

class ReplayQueue {
 public:
  // Reads the replay at path and, when it can be played here, makes its mod the selected one
  // and queues it for the next battle. Otherwise queues nothing and puts the one line that
  // says why in *error: "replay PATH is cut short: ...".
  static bool QueueFile(const std::string& path, std::string* error);
  // The queued replay, once: the battle takes it at its entry.
  static QueuedReplay Take();
  static bool HasQueued();
  // A battle played back to its end; set by the battle, read by a command-line run that ends
  // with the replay.
  static void MarkEnded();
  static bool Ended();
  // Nothing queued, nothing ended.
  static void Clear();
};

// Queues the replay at path and opens the battle through the scene switcher. A replay that
// cannot be played shows why on a toast (and in the log) instead. True when the battle opens.
bool WatchReplay(const std::string& path);

}  // namespace hymnal
