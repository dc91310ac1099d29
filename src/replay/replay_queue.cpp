/*
 * Holds one replay for the next battle. QueueFile and WatchReplay both go through Queue, which
 * reads, checks and selects the mod before it stores anything; they differ in where a refusal's
 * reason goes. A refused file leaves an earlier queued replay in place.
 */
#include "replay/replay_queue.h"

#include "config/game_config.h"
#include "platform/engine/engine.h"
#include "platform/util/log.h"
#include "replay/replay_check.h"
#include "shell/scene_loader.h"
#include "shell/toast.h"

#include <algorithm>
#include <utility>

namespace hymnal {
namespace {

QueuedReplay queued;
bool ended = false;

// Queues the replay at path when it can be played; else what is wrong with it, after its name.
std::string Queue(const std::string& path) {
  std::string why;
  auto replay = ReadReplayFile(path, &why);
  if (replay) why = WhyNotPlayable(*replay);
  if (!why.empty()) return why;
  // WhyNotPlayable found the mod in this same list, so the search cannot miss. It must precede the
  // move below, which takes modKey away.
  const auto& mods = GameConfig::listSong;
  GameConfig::SelectingModId =
      static_cast<int>(std::find(mods.begin(), mods.end(), replay->modKey) - mods.begin());
  queued = {std::make_shared<const Replay>(std::move(*replay)), path};
  ended = false;
  return "";
}

}  // namespace

bool ReplayQueue::QueueFile(const std::string& path, std::string* error) {
  const std::string why = Queue(path);
  if (!why.empty() && error) *error = "replay " + path + " " + why;
  return why.empty();
}

// Leaves an empty slot behind, so a second call gets a null replay.
QueuedReplay ReplayQueue::Take() { return std::exchange(queued, QueuedReplay{}); }
bool ReplayQueue::HasQueued() { return queued.replay != nullptr; }
void ReplayQueue::MarkEnded() { ended = true; }
bool ReplayQueue::Ended() { return ended; }

void ReplayQueue::Clear() {
  queued = {};
  ended = false;
}

bool WatchReplay(const std::string& path) {
  if (const std::string why = Queue(path); !why.empty()) {
    platform::Log::Warn("replay", "{} {}", path, why);
    Toast::Show("This replay " + why);
    return false;
  }
  if (SceneLoader* loader = SceneLoader::instance())
    loader->LoadScene("BattleScene");
  else
    platform::SceneManager::LoadSceneAsync("BattleScene");
  return true;
}

}  // namespace hymnal
