#pragma once
// A random player for soaks: it presses keys, clicks the buttons a player could press and drags
// what a player could drag, through a ScriptRunner, so its input takes the path a script's does.
// Each step comes after a short pause (longer or shorter, as a person's would), with bursts of
// fast lane taps in the scenes that are played on the lanes. Its choices come from its own
// generator, seeded by the run, so one seed and one length give one run. A scene it has not left
// for a while is left (Escape, then a way back, then the home scene); guarded popups never get
// their forbidden button or key. It logs the scene and the resident memory now and then, and
// can write that curve as CSV and every action as a script line.
#include "platform/harness/script.h"
#include "platform/input/input.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace platform {

class Engine;
class GameObject;

// While the popup (an object name, found anywhere) is shown, its button and keys are left alone.
struct MonkeyGuard {
  std::string popup;
  std::string button;  // a button of that name under the popup
  std::vector<Key> keys;
};

struct MonkeyOptions {
  double seconds = 60.0;  // frame time; the run ends there
  uint32_t seed = 1;
  std::vector<std::string> laneScenes;  // scenes with bursts of lane taps
  std::vector<MonkeyGuard> guards;
  // A scene unchanged this long is stuck: Escape, then a way back, then the home scene.
  double stuckSeconds = 60.0;
  std::vector<std::string> backButtons;  // names of buttons that lead back
  // Names of the buttons that lead on (a player's eye goes to them): a click picks one of those
  // shown FAVOURED_CHANCE of the time.
  std::vector<std::string> favouredButtons;
  // Opens a scene as the game's switcher would; false when it cannot now. Unset: no excursions
  // and no way home.
  std::function<bool(const std::string&)> openScene;
  std::string homeScene;
  // Scenes a player cannot reach, opened now and then (on average every excursionEvery seconds)
  // for about excursionStay seconds, after which the home scene is opened.
  std::vector<std::string> excursions;
  double excursionEvery = 600.0;
  double excursionStay = 90.0;
  double logEvery = 60.0;    // seconds of frame time between lines on stderr (and the CSV)
  std::string csvPath;       // game seconds, wall seconds, scene, RSS MiB
  std::string actionsPath;   // every action as a script line
  bool keepActions = false;  // keep the action lines in memory (tests)
};

class Monkey {
 public:
  explicit Monkey(MonkeyOptions options);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  // Hooks the player into the engine; false (with *error) if an output file cannot be written.
  bool Attach(Engine& engine, std::string* error);
  // After the run: whether it lasted its length without a failure, and the one-line summary.
  bool Succeeded(Engine& engine) const;
  std::string Summary(Engine& engine) const;

  const std::vector<std::string>& actions() const { return actions_; }
  const std::map<std::string, int>& scenesVisited() const { return visits_; }
  long long actionCount() const { return actionCount_; }
  const std::string& failure() const { return failure_; }

 private:
  void BeforeFrame(Engine& engine);
  void Step(Engine& engine, double now, double at);
  bool Unstick(Engine& engine, double now, double at);
  bool Excursion(double now, double pause);
  void LaneBurst(double at);
  void Emit(const ScriptCommand& command, const std::string& line);
  void Key(ScriptCommand::Kind kind, platform::Key key, double at);
  void Click(const std::string& path, double at);
  bool KeyAllowed(platform::Key key) const;
  void LogPoint(Engine& engine, double now);

  double Uniform(double a, double b);
  int Below(int n);  // 0..n-1

  MonkeyOptions options_;
  std::mt19937 rng_;
  ScriptRunner runner_{Script{}};
  double nextAt_ = 0.0;
  double nextLog_ = 0.0;
  std::string scene_;
  double sceneSince_ = 0.0;
  int stuckHandled_ = 0;  // stuck levels already answered in this scene
  double excursionUntil_ = -1.0;
  bool gaveUp_ = false;
  std::string failure_;
  std::vector<GameObject*> guarded_;  // the guarded popups' forbidden buttons, this step
  std::vector<platform::Key> guardedKeys_;
  std::map<std::string, int> visits_;
  std::map<std::string, long long> kinds_;
  long long actionCount_ = 0;
  uint64_t digest_ = 1469598103934665603ull;  // FNV-1a of the action lines
  std::vector<std::string> actions_;
  std::FILE* csv_ = nullptr;
  std::FILE* actionsFile_ = nullptr;
  double wallStart_ = 0.0;
  double lastRss_ = 0.0;
};

// Resident memory of this process in MiB (VmRSS), 0 where it cannot be read.
double ResidentMiB();

}  // namespace platform
