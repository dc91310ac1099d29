/*
 * Plays the game at random from a hook that runs each frame. The hook notes scene changes, logs,
 * ends the run when its time is up, and otherwise takes a step once nextAt_ is due. A step first
 * tries to leave a scene that has lasted too long, then considers an excursion, and only then
 * draws a weighted move. Moves become timed script commands that go to the runner through one
 * function, which also feeds the digest and the action log. All choices draw from one generator,
 * so the number and order of draws are part of what a seed reproduces.
 */
#include "platform/harness/monkey.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/monkey_targets.h"
#include "platform/harness/object_path.h"

#include <algorithm>
#include <chrono>

namespace platform {
namespace {

using K = ScriptCommand::Kind;

constexpr platform::Key LANES[] = {Key::A, Key::S, Key::W, Key::D, Key::Left, Key::Down, Key::Up, Key::Right};

// The other keys a player presses, with how often (relative to the table below).
struct KeyWeight {
  platform::Key key;
  int weight;
};
// Weights count against the sum of the keys allowed at that step. With none guarded the sum is 26,
// so Space comes up 6 times in 26.
constexpr KeyWeight KEYS[] = {{Key::Space, 6}, {Key::Escape, 4},    {Key::Return, 4}, {Key::K, 2}, {Key::L, 2},
                              {Key::P, 2},     {Key::Backspace, 2}, {Key::M, 2},      {Key::X, 2}};

// What a step does, and how often, in a lane scene and elsewhere.
enum class Move { LaneTap, LaneHold, Click, Drag, PointerTap, AppPause, OtherKey };
struct MoveWeight {
  Move move;
  int lanes, elsewhere;
};
// The columns need not add up to 100: they sum to 104 in lane scenes and 96 elsewhere, less the
// weight of moves that have no target at that step.
constexpr MoveWeight MOVES[] = {{Move::LaneTap, 40, 15}, {Move::LaneHold, 10, 3},  {Move::Click, 25, 40},
                                {Move::Drag, 3, 6},      {Move::PointerTap, 5, 5}, {Move::AppPause, 1, 1},
                                {Move::OtherKey, 20, 26}};

constexpr double SWITCH_SECONDS = 1.5;   // a scene switch the player asked for, overlay to open scene
constexpr double FAVOURED_CHANCE = 0.3;  // of a click, when a button that leads on shows
constexpr double BURST_CHANCE = 0.3;     // of a step in a lane scene
constexpr double CANVAS_HALF_WIDTH = 540.0, CANVAS_HALF_HEIGHT = 960.0;

// A steady clock does not jump when the system time is set, but its zero is arbitrary, so only
// differences between two readings mean anything.
double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Depth first, and o itself is not tested. A child is compared before its own subtree, and that
// subtree is searched before the next sibling.
GameObject* Descendant(GameObject* o, const std::string& name) {
  for (Transform* c : o->transform()->children()) {
    if (c->gameObject()->name == name) return c->gameObject();
    if (GameObject* f = Descendant(c->gameObject(), name)) return f;
  }
  return nullptr;
}

// Writes a command as text, for example "12.500000 pointer down -20.0 35.5". The rounding affects
// only this text; the runner is given the unrounded command.
std::string ScriptLine(const ScriptCommand& c) {
  char time[32];
  std::snprintf(time, sizeof time, "%.6f ", c.time);
  std::string out = time;
  switch (c.kind) {
    case K::KeyDown: return out + "key down " + KeyName(c.key);
    case K::KeyUp: return out + "key up " + KeyName(c.key);
    case K::KeyTap: return out + "key tap " + KeyName(c.key);
    case K::Click: return out + "click " + c.argument;
    case K::PointerDown:
    case K::PointerUp: {
      char xy[64];
      std::snprintf(xy, sizeof xy, " %.1f %.1f", c.vector.x, c.vector.y);
      return out + (c.kind == K::PointerDown ? "pointer down" : "pointer up") + xy;
    }
    case K::Drag: {
      char rest[96];
      std::snprintf(rest, sizeof rest, " %.1f %.1f %.3f", c.vector.x, c.vector.y, c.seconds);
      return out + "drag " + c.argument + rest;
    }
    case K::AppPause: return out + "app pause";
    case K::AppResume: return out + "app resume";
    case K::Screenshot: return out + "screenshot " + c.argument;
    case K::Dump: return out + "dump " + c.argument;
    case K::Drop: return out + "drop " + c.argument;
    case K::Quit: return out + "quit";
  }
  return out;
}

}  // namespace

// The seed is read from options_ because the parameter has been moved from by then. This relies on
// options_ being declared before rng_.
Monkey::Monkey(MonkeyOptions options) : options_(std::move(options)), rng_(options_.seed) {}

Monkey::~Monkey() {
  if (csv_) std::fclose(csv_);
  if (actionsFile_) std::fclose(actionsFile_);
}

double Monkey::Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
// The distribution includes both ends, hence n - 1. n must be at least 1.
int Monkey::Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

// The hook keeps this object's address and a reference to the engine, so both must outlive the
// hook's last call. If the second file cannot be opened, the first stays open until the destructor
// closes it.
bool Monkey::Attach(Engine& engine, std::string* error) {
  if (!options_.csvPath.empty()) {
    csv_ = std::fopen(options_.csvPath.c_str(), "w");
    if (!csv_) {
      *error = "cannot write " + options_.csvPath;
      return false;
    }
    std::fprintf(csv_, "game_seconds,wall_seconds,scene,rss_mib\n");
  }
  if (!options_.actionsPath.empty()) {
    actionsFile_ = std::fopen(options_.actionsPath.c_str(), "w");
    if (!actionsFile_) {
      *error = "cannot write " + options_.actionsPath;
      return false;
    }
  }
  wallStart_ = WallSeconds();
  // The player decides before the script runner takes what is due, in the same frame.
  engine.AddFrameHook([this, &engine] { BeforeFrame(engine); });
  runner_.Attach(engine);
  return true;
}

void Monkey::BeforeFrame(Engine& engine) {
  const double now = engine.time().realtimeSinceStartup;
  if (runner_.failed()) {
    failure_ = runner_.error();
    return;
  }
  // scene_ starts empty, so the first named scene counts as a visit too. A change of scene also
  // restarts the stuck timer and its levels.
  if (engine.activeSceneName() != scene_) {
    scene_ = engine.activeSceneName();
    ++visits_[scene_];
    sceneSince_ = now;
    stuckHandled_ = 0;
  }
  // The small margin lets a sum of frame times that falls just short of the length through
  // rounding still count as the end.
  const bool end = now + 1e-7 >= options_.seconds;
  // The last frame is logged even when no log is due. Adding the interval to nextLog_, not to now,
  // keeps the log times from drifting.
  if (now >= nextLog_ || end) {
    LogPoint(engine, now);
    nextLog_ += options_.logEvery;
  }
  if (end) {
    engine.RequestQuit();
    return;
  }
  // A step is taken in the frame whose span holds its time; the first half of the span is
  // enough to be sure it is the coming frame, however its end is rounded.
  const int rate = engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60;
  const double frame = 1.0 / rate;
  // At 60 frames a second half a frame is about 0.0083 s, so with now at 1.0 a step due at 1.008
  // is taken and one due at 1.009 waits.
  if (nextAt_ > now + frame * 0.5) return;
  Step(engine, now, std::max(nextAt_, now + 1e-6));
}

// Hashing the newline as well keeps line boundaries in the digest, so "ab", "c" and "a", "bc"
// differ. The digest is the same whether or not the lines are kept or written.
void Monkey::Emit(const ScriptCommand& command, const std::string& line) {
  runner_.Add(command);
  for (unsigned char ch : line) digest_ = (digest_ ^ ch) * 1099511628211ull;
  digest_ = (digest_ ^ '\n') * 1099511628211ull;
  if (options_.keepActions) actions_.push_back(line);
  if (actionsFile_) std::fprintf(actionsFile_, "%s\n", line.c_str());
}

// The parameter type is spelled platform::Key because this method's name hides the enum inside the
// class. Unlike Click, it does not count the move in kinds_; its callers do.
void Monkey::Key(ScriptCommand::Kind kind, platform::Key key, double at) {
  ScriptCommand c;
  c.kind = kind;
  c.key = key;
  c.time = at;
  Emit(c, ScriptLine(c));
}

void Monkey::Click(const std::string& path, double at) {
  ScriptCommand c;
  c.kind = K::Click;
  c.argument = path;
  c.time = at;
  Emit(c, ScriptLine(c));
  ++kinds_["click"];
}

bool Monkey::KeyAllowed(platform::Key key) const {
  return std::find(guardedKeys_.begin(), guardedKeys_.end(), key) == guardedKeys_.end();
}

// The guard lists are rebuilt at every step because popups come and go, and their object pointers
// are meant for this step only. They must be filled before Unstick, which reads them.
void Monkey::Step(Engine& engine, double now, double at) {
  guarded_.clear();
  guardedKeys_.clear();
  for (const MonkeyGuard& g : options_.guards) {
    GameObject* popup = FindByPath("//" + g.popup);
    if (!popup || !popup->activeInHierarchy()) continue;
    if (GameObject* b = Descendant(popup, g.button)) guarded_.push_back(b);
    guardedKeys_.insert(guardedKeys_.end(), g.keys.begin(), g.keys.end());
  }
  // Mostly short pauses, now and then a longer look at the screen.
  const double u = Uniform(0.0, 1.0);
  // Squaring u favours short pauses: u = 0.5 gives about 0.41 s, the longest is 1.5 s and the mean
  // is about 0.53 s.
  const double pause = 0.05 + 1.45 * u * u;
  nextAt_ = at + pause;
  ++actionCount_;
  // nextAt_ must be set before this, since both calls may push it further. When Unstick uses up
  // the step, Excursion is not asked and draws no random number.
  if (Unstick(engine, now, at) || Excursion(now, pause)) return;

  const bool lanes = Contains(options_.laneScenes, scene_);
  if (lanes && Uniform(0.0, 1.0) < BURST_CHANCE) {
    LaneBurst(at);
    return;
  }
  std::vector<MonkeyTarget> clicks = ClickTargets(engine);
  std::erase_if(clicks, [&](const MonkeyTarget& t) {
    return std::find(guarded_.begin(), guarded_.end(), t.object) != guarded_.end();
  });
  std::vector<MonkeyTarget> drags = DragTargets(engine);

  int total = 0;
  // A move without targets weighs 0, so it cannot be picked and the cases below never index an
  // empty list.
  auto weight = [&](const MoveWeight& m) {
    if (m.move == Move::Click && clicks.empty()) return 0;
    if (m.move == Move::Drag && drags.empty()) return 0;
    return lanes ? m.lanes : m.elsewhere;
  };
  for (const MoveWeight& m : MOVES) total += weight(m);
  int pick = Below(total);
  Move move = Move::OtherKey;
  // Walks the table, subtracting weights until the pick falls inside one. In a lane scene with all
  // moves possible, a pick of 55 becomes 15 after LaneTap and 5 after LaneHold, which is below 25,
  // so it is a Click.
  for (const MoveWeight& m : MOVES) {
    if (pick < weight(m)) {
      move = m.move;
      break;
    }
    pick -= weight(m);
  }

  switch (move) {
    case Move::LaneTap:
      Key(K::KeyTap, LANES[Below(std::size(LANES))], at);
      ++kinds_["lane"];
      break;
    case Move::LaneHold: {
      const platform::Key lane = LANES[Below(std::size(LANES))];
      Key(K::KeyDown, lane, at);
      // nextAt_ is not moved past the release, so later steps can fall while the lane is still
      // held.
      Key(K::KeyUp, lane, at + Uniform(0.1, 1.2));
      ++kinds_["hold"];
      break;
    }
    case Move::Click: {
      std::vector<const MonkeyTarget*> favoured;
      for (const MonkeyTarget& t : clicks)
        if (Contains(options_.favouredButtons, t.object->name)) favoured.push_back(&t);
      // The fallback draws from all the targets, favoured ones included, so a favoured button is
      // clicked somewhat more often than FAVOURED_CHANCE.
      if (!favoured.empty() && Uniform(0.0, 1.0) < FAVOURED_CHANCE)
        Click(favoured[Below(static_cast<int>(favoured.size()))]->path, at);
      else
        Click(clicks[Below(static_cast<int>(clicks.size()))].path, at);
      break;
    }
    case Move::Drag: {
      ScriptCommand c;
      c.kind = K::Drag;
      c.argument = drags[Below(static_cast<int>(drags.size()))].path;
      c.vector = {static_cast<float>(Uniform(-400.0, 400.0)), static_cast<float>(Uniform(-600.0, 600.0))};
      c.seconds = Uniform(0.2, 1.0);
      c.time = at;
      Emit(c, ScriptLine(c));
      // The pointer is down until the drag ends.
      nextAt_ = std::max(nextAt_, at + c.seconds + 0.1);
      ++kinds_["drag"];
      break;
    }
    case Move::PointerTap: {
      ScriptCommand c;
      c.kind = K::PointerDown;
      c.vector = {static_cast<float>(Uniform(-CANVAS_HALF_WIDTH, CANVAS_HALF_WIDTH)),
                  static_cast<float>(Uniform(-CANVAS_HALF_HEIGHT, CANVAS_HALF_HEIGHT))};
      c.time = at;
      Emit(c, ScriptLine(c));
      // The same command is reused, so the release happens at the position of the press. The next
      // step waits until after it.
      c.kind = K::PointerUp;
      c.time = at + Uniform(0.05, 0.25);
      Emit(c, ScriptLine(c));
      nextAt_ = std::max(nextAt_, c.time + 0.05);
      ++kinds_["pointer"];
      break;
    }
    case Move::AppPause: {
      ScriptCommand c;
      c.kind = K::AppPause;
      c.time = at;
      Emit(c, ScriptLine(c));
      c.kind = K::AppResume;
      c.time = at + Uniform(0.2, 3.0);
      Emit(c, ScriptLine(c));
      // Keeps the next step from falling between the pause and the resume.
      nextAt_ = std::max(nextAt_, c.time + 0.05);
      ++kinds_["app"];
      break;
    }
    case Move::OtherKey: {
      // Guarded keys leave the total as well as the walk, so the rest keep their proportions. With
      // only Escape guarded the total is 22.
      int keyTotal = 0;
      for (const KeyWeight& k : KEYS) keyTotal += KeyAllowed(k.key) ? k.weight : 0;
      int p = Below(keyTotal);
      for (const KeyWeight& k : KEYS) {
        if (!KeyAllowed(k.key)) continue;
        if (p < k.weight) {
          Key(K::KeyTap, k.key, at);
          break;
        }
        p -= k.weight;
      }
      ++kinds_["key"];
      break;
    }
  }
}

// Queues 4 to 16 taps at once with rising times, and replaces the pause set by Step so that the
// next step follows the last tap. The burst is one action in actionCount_, but each tap counts
// under "lane".
void Monkey::LaneBurst(double at) {
  const int taps = 4 + Below(13);
  for (int i = 0; i < taps; ++i) {
    Key(K::KeyTap, LANES[Below(std::size(LANES))], at);
    at += Uniform(0.06, 0.25);
  }
  kinds_["lane"] += taps;
  nextAt_ = at + Uniform(0.05, 0.6);
}

bool Monkey::Unstick(Engine& engine, double now, double at) {
  if (Contains(options_.excursions, scene_)) return false;  // left when the stay is over
  // With stuckSeconds at 60, a stay of 130 s is level 2. Each level is answered once, so the
  // player reacts once per period and plays normally in between. A higher level that finds no way
  // out falls through to the milder answers.
  const int level = static_cast<int>((now - sceneSince_) / options_.stuckSeconds);
  if (level <= stuckHandled_) return false;
  stuckHandled_ = level;
  ++kinds_["unstick"];
  if (level >= 3 && options_.openScene && !options_.homeScene.empty() && options_.openScene(options_.homeScene)) {
    // Scene openings are written straight to the file as # lines, bypassing Emit, so they are in
    // neither the digest nor the kept actions.
    if (actionsFile_) std::fprintf(actionsFile_, "# %.6f opened %s\n", now, options_.homeScene.c_str());
    // Reset by hand because BeforeFrame does so only when the scene's name changes, which it does
    // not if the home scene is the one being reopened.
    sceneSince_ = now;
    stuckHandled_ = 0;
    nextAt_ += SWITCH_SECONDS;
    return true;
  }
  if (level >= 2) {
    for (const MonkeyTarget& t : ClickTargets(engine)) {
      if (!Contains(options_.backButtons, t.object->name)) continue;
      if (std::find(guarded_.begin(), guarded_.end(), t.object) != guarded_.end()) continue;
      Click(t.path, at);
      return true;
    }
  }
  if (KeyAllowed(Key::Escape)) Key(K::KeyTap, Key::Escape, at);
  return true;
}

bool Monkey::Excursion(double now, double pause) {
  if (!options_.openScene || options_.excursions.empty()) return false;
  if (Contains(options_.excursions, scene_)) {
    // A capture scene the run began in is the run's own; one the player opened, it leaves.
    if (excursionUntil_ < 0.0 || now < excursionUntil_ || options_.homeScene.empty()) return false;
    // A refusal leaves excursionUntil_ in place, so going home is tried again at the next step
    // that gets here.
    if (!options_.openScene(options_.homeScene)) return false;
    excursionUntil_ = -1.0;
    nextAt_ += SWITCH_SECONDS;
    if (actionsFile_) std::fprintf(actionsFile_, "# %.6f opened %s\n", now, options_.homeScene.c_str());
    ++kinds_["home"];
    return true;
  }
  // An excursion that never opened (or was left another way) is over once its stay is.
  if (excursionUntil_ >= 0.0 && now >= excursionUntil_) excursionUntil_ = -1.0;
  // The chance is in proportion to the pause, which makes the rate depend on time and not on the
  // number of steps: a 0.5 s pause with excursionEvery at 600 gives 1 in 1200. A pending excursion
  // blocks another.
  if (excursionUntil_ >= 0.0 || Uniform(0.0, 1.0) >= pause / options_.excursionEvery) return false;
  const std::string& name = options_.excursions[Below(static_cast<int>(options_.excursions.size()))];
  if (!options_.openScene(name)) return false;
  // The stay varies by half either way, so 90 s becomes 45 to 135 s, counted from the request and
  // not from the scene's arrival.
  excursionUntil_ = now + Uniform(0.5, 1.5) * options_.excursionStay;
  // Hands off until the switch is through: a developer key in the meantime would start another.
  nextAt_ += SWITCH_SECONDS;
  if (actionsFile_) std::fprintf(actionsFile_, "# %.6f opened %s\n", now, name.c_str());
  ++kinds_["excursion"];
  return true;
}

}  // namespace platform
