#pragma once
// Timed input scripts, one command a line: "<seconds> <command> [args]", '#' starts a comment.
//   1.25 key down A        key down|up|tap <KEY>
//   3.0 click Canvas/btnPlay
//   3.5 pointer down 0 -400 pointer down|up <x> <y>, canvas pixels from the centre, y up
//   4.0 drag Canvas/list 0 300 0.5
//   5.0 screenshot shot.png
//   5.0 dump state.json
//   5.5 app pause          app pause|resume: the game leaves the front (focus lost,
//                          minimised, sent to the background) or comes back
//   5.8 drop songs/my song.ogg   a file dropped on the window (the rest of the line)
//   6.0 quit
// Paths may contain spaces: the rest of the line is the path (for drag, all but the last three
// words). Times are seconds of frame time since the start of the run. Input lands in the frame
// whose span of time holds its time (frame n spans the times after frame n-1's and up to its
// own), dated at the scripted time; screenshot, dump and quit run once the frame that reaches
// their time is done.
#include "platform/input/input.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Engine;

struct ScriptCommand {
  enum class Kind {
    KeyDown,
    KeyUp,
    KeyTap,
    Click,
    PointerDown,
    PointerUp,
    Drag,
    AppPause,
    AppResume,
    Drop,
    Screenshot,
    Dump,
    Quit
  };
  Kind kind = Kind::Quit;
  double time = 0.0;
  int line = 0;
  Key key = Key::None;
  std::string argument;  // path, file or dropped file
  glm::vec2 vector{0.0f};
  double seconds = 0.0;
};

struct Script {
  std::vector<ScriptCommand> commands;  // sorted by time, stable
};

// Parses a script; on a bad line returns nothing and sets error to "line N: reason".
std::optional<Script> ParseScript(const std::string& text, std::string* error);

// Feeds a script to an engine, one frame hook before every frame.
class ScriptRunner {
 public:
  explicit ScriptRunner(Script script) : script_(std::move(script)) {}
  void Attach(Engine& engine);
  // Runs the screenshots, dumps and quits that are due; called before each frame.
  void BeforeFrame(Engine& engine);
  // Injects the input that is due; called as each frame reads its input.
  void OnInput(Engine& engine);
  // Adds a command to a running script (a generated player's next action), in time order among
  // those still to run; one dated before the frame in progress runs with the next frame.
  // Commands already run are let go of as more arrive, so a long run keeps little.
  void Add(const ScriptCommand& command);
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  bool finished() const {
    return nextInput_ >= script_.commands.size() && nextOutput_ >= script_.commands.size() && drags_.empty();
  }

 private:
  static bool IsInput(const ScriptCommand& c);
  // Runs the due commands of one kind from `next` on; a failing one ends the run.
  void RunDue(Engine& engine, size_t& next, bool input, double now);
  bool Run(Engine& engine, const ScriptCommand& c);
  void Fail(const ScriptCommand& c, const std::string& why);

  struct ActiveDrag {
    glm::vec2 from, delta;
    double start, seconds;
  };
  Script script_;
  size_t nextInput_ = 0;   // commands before it that are input have run
  size_t nextOutput_ = 0;  // likewise for the others
  std::vector<Key> tapsToRelease_;
  std::vector<ActiveDrag> drags_;
  bool failed_ = false;
  std::string error_;
};

// Centre of an object's rect in canvas pixels (its position when it has no rect).
glm::vec2 CanvasCentre(const class GameObject* object);

}  // namespace platform
