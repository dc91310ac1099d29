#pragma once
// What several benchmarks share: scratch folders, resident memory figures, the game's launch
// over a headless engine, the densest 10 s of a battle with a player pressing every note, the
// crowd capture singing, and measuring in a fresh copy of this program.
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/engine.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace hymnal {
class BattleSceneController;
class NoteItem;
}  // namespace hymnal

namespace bench {

// An empty folder of that name under the temporary folder (emptied if it was there).
std::string TempDir(const std::string& name);
// A field of /proc/self/status ("VmRSS", "VmHWM") in MiB; -1 when it cannot be read.
double StatusMiB(const std::string& field);

// A headless engine over the resources with the game's launch steps run, ads in test mode and
// "hollow hymn blue" selected.
std::unique_ptr<platform::Engine> GameEngine(const std::string& dataDir, platform::HeadlessOptions headless = {});

// The densest 10 s of the player's notes in the open battle, and a player who presses each
// lane's first note on the frame it is nearest the line and holds it while it is eaten.
class BattlePlayer {
 public:
  explicit BattlePlayer(hymnal::BattleSceneController* controller) : c_(controller) {}
  // Start of the 10 s of the player's notes that hold the most notes, chart ms.
  float DensestWindow() const;
  // Runs the countdown, then moves the song to 1.5 s before `at`; the lane clock follows the
  // music there on the next frame.
  void SeekTo(platform::Engine& engine, float at);
  // Injects the presses and releases of the coming frame.
  void Press(platform::Engine& engine);

 private:
  hymnal::BattleSceneController* c_;
  std::array<hymnal::NoteItem*, 4> held_{};
  std::array<bool, 4> down_{};
};

// Opens the crowd capture with `copies` copies and starts it with Space; `settle` frames more
// for the copies to pose.
void StartCrowd(platform::Engine& engine, int copies, int settle);

// Runs this program again with only the benchmarks matching `filter`, its output silenced and
// the environment given (the copy writes its figures to the file one of them names). False when
// the copy did not run to a clean exit.
bool RunFreshCopy(const std::string& filter, const std::map<std::string, std::string>& environment);

}  // namespace bench
