/*
 * Parses timed text commands and plays them into an engine. ParseScript yields a list sorted by
 * time, and ScriptRunner walks it with two cursors: one for input, moved on by the input hook
 * inside a frame, and one for screenshots, dumps and quits, moved on by the hook before a frame.
 * Each cursor passes over the other's commands. Taps and drags outlast their command, so they wait
 * in lists that later input hooks work off. The first failing command sets failed_, asks the
 * engine to quit and stops both hooks.
 */
#include "platform/harness/script.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/object_path.h"
#include "platform/harness/scene_dump.h"
#include "platform/util/float_text.h"
#include "platform/util/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace platform {
namespace {

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be a finite number: "1.5s" is refused because the parse stops before the
// end, and so are infinities and NaN.
bool Number(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto r = FloatText::FromChars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// Everything after the first n words, trimmed.
std::string Rest(const std::string& line, int n) {
  // For "3.0 click My Canvas/Play" and n = 2, i stops at the blank after "click" and the result is
  // "My Canvas/Play". Blanks inside the remainder are kept, which is what allows paths with
  // spaces.
  size_t i = 0;
  for (int w = 0; w < n; ++w) {
    i = line.find_first_not_of(" \t", i);
    if (i == std::string::npos) return "";
    i = line.find_first_of(" \t", i);
    if (i == std::string::npos) return "";
  }
  size_t a = line.find_first_not_of(" \t", i);
  if (a == std::string::npos) return "";
  size_t b = line.find_last_not_of(" \t\r");
  return line.substr(a, b - a + 1);
}

// Slack for comparing times: a command at 1.0 still runs in a frame whose summed clock reads
// 0.99999999.
constexpr double EPSILON = 1e-7;

}  // namespace

std::optional<Script> ParseScript(const std::string& text, std::string* error) {
  Script script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // The error pointer may be null; the caller then learns only that parsing failed.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // The cut is made before the words are split, so a '#' ends the line even inside a path or
    // file name.
    std::string line = raw.substr(0, raw.find('#'));
    auto w = Words(line);
    if (w.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    if (!Number(w[0], c.time) || c.time < 0) return fail("'" + w[0] + "' is not a time in seconds");
    if (w.size() < 2) return fail("a command must follow the time");
    const std::string& cmd = w[1];
    if (cmd == "key") {
      if (w.size() != 4) return fail("usage: key down|up|tap <KEY>");
      if (w[2] == "down")
        c.kind = ScriptCommand::Kind::KeyDown;
      else if (w[2] == "up")
        c.kind = ScriptCommand::Kind::KeyUp;
      else if (w[2] == "tap")
        c.kind = ScriptCommand::Kind::KeyTap;
      else
        return fail("key action must be down, up or tap, not '" + w[2] + "'");
      // Names match exactly, capitals included, so "left" is reported as unknown.
      c.key = KeyFromName(w[3]);
      if (c.key == Key::None) return fail("unknown key '" + w[3] + "'");
    } else if (cmd == "click") {
      c.kind = ScriptCommand::Kind::Click;
      c.argument = Rest(line, 2);
      if (c.argument.empty()) return fail("usage: click <path>");
    } else if (cmd == "pointer") {
      double x, y;
      if (w.size() != 5 || (w[2] != "down" && w[2] != "up") || !Number(w[3], x) || !Number(w[4], y))
        return fail("usage: pointer down|up <x> <y>");
      c.kind = w[2] == "down" ? ScriptCommand::Kind::PointerDown : ScriptCommand::Kind::PointerUp;
      c.vector = {static_cast<float>(x), static_cast<float>(y)};
    } else if (cmd == "drag") {
      double dx, dy, s;
      // Six words is the least: time, command, one word of path and three numbers. The numbers are
      // read from the end because the path may itself be several words.
      if (w.size() < 6 || !Number(w[w.size() - 3], dx) || !Number(w[w.size() - 2], dy) ||
          !Number(w[w.size() - 1], s) || s < 0)
        return fail("usage: drag <path> <dx> <dy> <seconds>");
      c.kind = ScriptCommand::Kind::Drag;
      // For "4.0 drag My List 0 300 0.5" this is "My List 0 300 0.5"; the loop cuts it to "My List
      // 0 300", "My List 0" and at last "My List".
      std::string all = Rest(line, 2);
      // Drop the last three words.
      for (int k = 0; k < 3; ++k) {
        size_t end = all.find_last_not_of(" \t");
        size_t cut = all.find_last_of(" \t", end);
        all = cut == std::string::npos ? "" : all.substr(0, cut);
      }
      // With zero words to skip, Rest only trims, removing blanks left where the numbers were set
      // apart by more than one.
      c.argument = Rest(all, 0);
      c.vector = {static_cast<float>(dx), static_cast<float>(dy)};
      c.seconds = s;
    } else if (cmd == "screenshot" || cmd == "dump") {
      c.kind = cmd == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
      c.argument = Rest(line, 2);
      if (c.argument.empty()) return fail("usage: " + cmd + " <file>");
    } else if (cmd == "app") {
      if (w.size() != 3 || (w[2] != "pause" && w[2] != "resume")) return fail("usage: app pause|resume");
      c.kind = w[2] == "pause" ? ScriptCommand::Kind::AppPause : ScriptCommand::Kind::AppResume;
    } else if (cmd == "drop") {
      c.kind = ScriptCommand::Kind::Drop;
      c.argument = Rest(line, 2);
      if (c.argument.empty()) return fail("usage: drop <file>");
    } else if (cmd == "quit") {
      if (w.size() != 2) return fail("quit takes no arguments");
      c.kind = ScriptCommand::Kind::Quit;
    } else {
      return fail("unknown command '" + cmd + "'");
    }
    script.commands.push_back(c);
  }
  // Stable, so commands with equal times run in the order they were written, within their kind.
  // RunDue needs the sorting, since it stops at the first command that is not yet due.
  std::stable_sort(script.commands.begin(), script.commands.end(),
                   [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
  return script;
}

glm::vec2 CanvasCentre(const GameObject* object) {
  const Transform* t = object->transform();
  // Half the size is added in local space, so the object's scale and rotation apply to it: a rect
  // from (0, 0) with size (100, 40) has its local centre at (50, 20).
  glm::vec2 local = t->isRect() ? t->rectMin() + t->rectSize() * 0.5f : glm::vec2(0.0f);
  return glm::vec2(t->TransformPoint(glm::vec3(local, 0.0f)));
}

void ScriptRunner::Attach(Engine& engine) {
  // Both hooks hold this runner's address and a reference to the engine, so the runner must stay
  // alive and in place for as long as the engine may call them.
  engine.AddFrameHook([this, &engine] { BeforeFrame(engine); });
  engine.AddInputHook([this, &engine] { OnInput(engine); });
}

void ScriptRunner::Add(const ScriptCommand& command) {
  auto& all = script_.commands;
  // The commands before both cursors have run (or were passed over as the other kind).
  size_t done = std::min(nextInput_, nextOutput_);
  // With cursors at 300 and 280, the first 280 commands go and the cursors become 20 and 0; both
  // must shrink by the same amount to keep pointing at the same commands. The threshold avoids
  // shifting the vector on each call.
  if (done >= 256) {
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(done));
    nextInput_ -= done;
    nextOutput_ -= done;
  }
  // Insertion starts at the further cursor, because a command placed behind a cursor would never
  // be seen by it. One dated in the past therefore lands at this point and is due at once, and
  // upper_bound puts equal times after those already waiting.
  auto pending = all.begin() + static_cast<std::ptrdiff_t>(std::max(nextInput_, nextOutput_));
  auto at = std::upper_bound(pending, all.end(), command.time,
                             [](double t, const ScriptCommand& c) { return t < c.time; });
  all.insert(at, command);
}

// Only records and logs the error. Run then returns false, and it is RunDue that asks the engine
// to quit.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
  failed_ = true;
  error_ = "script line " + std::to_string(c.line) + ": " + why;
  Log::Error("script", "{}", error_);
}

bool ScriptRunner::IsInput(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  // Lists the output kinds, so a kind added to the enum counts as input unless it is named here as
  // well.
  return c.kind != K::Screenshot && c.kind != K::Dump && c.kind != K::Quit;
}

void ScriptRunner::RunDue(Engine& engine, size_t& next, bool input, double now) {
  for (; next < script_.commands.size(); ++next) {
    const ScriptCommand& c = script_.commands[next];
    if (c.time > now + EPSILON) break;
    // The other kind is skipped but the cursor still moves on, as the other cursor handles that
    // command on its own pass.
    if (IsInput(c) != input) continue;
    if (!Run(engine, c)) {
      // Returning skips the loop's own increment, so the failed command is counted as passed here.
      ++next;
      engine.RequestQuit();
      return;
    }
  }
}

void ScriptRunner::BeforeFrame(Engine& engine) {
  if (failed_) return;
  // The frame that reached these times is done.
  RunDue(engine, nextOutput_, false, engine.time().realtimeSinceStartup);
}

void ScriptRunner::OnInput(Engine& engine) {
  if (failed_) return;
  // The end of this frame's span of time: its clock has already advanced.
  const double now = engine.time().realtimeSinceStartup;
  // Releases go out before RunDue adds new taps; the other way round, a tap would be pressed and
  // released in the same frame.
  for (Key k : tapsToRelease_) engine.InjectEvent({InputEventType::KeyUp, k});
  tapsToRelease_.clear();
  for (auto it = drags_.begin(); it != drags_.end();) {
    // A drag from 4.0 lasting 0.5 s has p = 0.2 at 4.1, so a delta of (0, 300) has moved 60 up. A
    // zero length skips the division and finishes at the first update.
    double p = it->seconds <= 0 ? 1.0 : std::clamp((now - it->start) / it->seconds, 0.0, 1.0);
    glm::vec2 at = it->from + it->delta * static_cast<float>(p);
    engine.InjectEvent({InputEventType::PointerMove, Key::None, at});
    if (p >= 1.0) {
      // The release follows the final move at the same point, where p is 1 and the full delta has
      // been applied.
      engine.InjectEvent({InputEventType::PointerUp, Key::None, at});
      it = drags_.erase(it);
    } else {
      ++it;
    }
  }
  RunDue(engine, nextInput_, true, now);
}

bool ScriptRunner::Run(Engine& engine, const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  // Scripted input is dated at its scripted time, wherever the frame grid falls.
  auto inject = [&](InputEventType type, Key key, glm::vec2 at) { engine.InjectEventAt({type, key, at, c.time}); };
  switch (c.kind) {
    case K::KeyDown: inject(InputEventType::KeyDown, c.key, {}); return true;
    case K::KeyUp: inject(InputEventType::KeyUp, c.key, {}); return true;
    case K::KeyTap:
      inject(InputEventType::KeyDown, c.key, {});
      // OnInput sends the matching KeyUp when the next frame reads its input.
      tapsToRelease_.push_back(c.key);
      return true;
    case K::PointerDown: inject(InputEventType::PointerDown, Key::None, c.vector); return true;
    case K::PointerUp: inject(InputEventType::PointerUp, Key::None, c.vector); return true;
    case K::AppPause: inject(InputEventType::Pause, Key::None, {}); return true;
    case K::AppResume: inject(InputEventType::Resume, Key::None, {}); return true;
    case K::Drop: engine.InjectEventAt({InputEventType::Drop, Key::None, {}, c.time, c.argument}); return true;
    case K::Click:
    case K::Drag: {
      // The path is looked up when the command runs, not when the script is parsed, so it may name
      // an object created during the run.
      GameObject* o = FindByPath(c.argument);
      if (!o) {
        Fail(c, "no object at '" + c.argument + "'");
        return false;
      }
      // A hidden object has no place on screen: the press would land on whatever is there.
      if (!o->activeInHierarchy()) {
        Fail(c, "'" + c.argument + "' is not shown");
        return false;
      }
      glm::vec2 at = CanvasCentre(o);
      inject(InputEventType::PointerDown, Key::None, at);
      if (c.kind == K::Click) {
        inject(InputEventType::PointerUp, Key::None, at);
      } else {
        // The start is the scripted time rather than the frame's clock, so progress does not
        // depend on where the frames fall. OnInput has already moved the active drags by now, so
        // the first move comes a frame after the press.
        drags_.push_back({at, c.vector, c.time, c.seconds});
      }
      return true;
    }
    case K::Screenshot:
      if (!engine.Screenshot(c.argument)) {
        Fail(c, "cannot write the screenshot '" + c.argument + "'");
        return false;
      }
      return true;
    case K::Dump:
      if (!WriteSceneDump(c.argument)) {
        Fail(c, "cannot write the dump '" + c.argument + "'");
        return false;
      }
      return true;
    // A scripted quit returns true, so the run ends without being marked as failed.
    case K::Quit: engine.RequestQuit(); return true;
  }
  return true;
}

}  // namespace platform
