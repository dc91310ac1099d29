/*
 * Builds an animation set from parsed JSON in a single pass, repairing what it can instead of
 * failing. States are read first, since the default state is checked against the finished list.
 * Each fault goes into a Problems tally that becomes a single log line at the end, and only a root
 * that is not an object yields null.
 */
#include "platform/animation/animation_set.h"

#include "platform/util/log.h"

#include <cmath>

namespace platform {
namespace {
// The problems of one file, logged as one line at the end.
struct Problems {
  int count = 0;
  std::string first;
  // Every problem is counted, but only the first text is kept for the log line.
  void Add(std::string what) {
    if (count++ == 0) first = std::move(what);
  }
};

// Numbers are accepted as names too and read through AsString.
bool IsName(const JsonNode& node) { return node.IsString() || node.IsNumber(); }
}  // namespace

// The pointer leads into the states vector, so adding or removing states can invalidate it. An
// Animator holds such a pointer while it plays.
const AnimationState* AnimationSet::Find(const std::string& name) const {
  for (const AnimationState& state : states)
    if (state.name == name) return &state;
  return nullptr;
}

std::shared_ptr<AnimationSet> AnimationSet::FromJson(const JsonNode& root, const std::string& path,
                                                     SpriteSource& sprites) {
  if (!root.IsObject()) {
    Log::Error("resources", "{}: not an animation set (the file's root is not a JSON object)", path);
    return nullptr;
  }
  auto set = std::make_shared<AnimationSet>();
  set->path = path;
  Problems problems;

  JsonNode states = root["states"];
  // A missing list is no problem and a wrong type is reported; either way the loop is skipped and
  // the set comes back without states.
  if (states.Exists() && !states.IsArray()) problems.Add("\"states\" is not a list");
  for (size_t i = 0; i < states.Count() && states.IsArray(); ++i) {
    JsonNode j = states[i];
    std::string where = fmt::format("states[{}]", i);
    if (!j.IsObject()) {
      problems.Add(where + " is not an object; left out");
      continue;
    }
    if (!IsName(j["name"]) || j["name"].AsString().empty()) {
      problems.Add(where + " has no name; left out");
      continue;
    }
    AnimationState state;
    state.name = j["name"].AsString();
    // Looks only at states accepted so far, so the first of a name wins, and a duplicate is
    // skipped before any of its sprites load.
    if (set->Find(state.name)) {
      problems.Add(fmt::format("{}: a second state named \"{}\"; the first is kept", where, state.name));
      continue;
    }
    // A missing rate silently keeps the default. A present one must be a positive finite number:
    // 0, -5 or the string "24" is reported and replaced by 12.
    if (JsonNode fps = j["fps"]; fps.Exists()) {
      float value = fps.AsFloat();
      if (!fps.IsNumber() || !std::isfinite(value) || value <= 0.0f) {
        problems.Add(fmt::format("state \"{}\": frame rate {} is not a positive number; {} is used", state.name,
                                 fps.AsString(), DEFAULT_FPS));
        value = DEFAULT_FPS;
      }
      state.fps = value;
    }
    if (j.Has("loop")) state.loop = j["loop"].AsBool();
    JsonNode frames = j["frames"];
    if (frames.Exists() && !frames.IsArray())
      problems.Add(fmt::format("state \"{}\": \"frames\" is not a list", state.name));
    for (size_t f = 0; f < frames.Count() && frames.IsArray(); ++f) {
      JsonNode frame = frames[f];
      if (!frame.IsString() || frame.AsString().empty()) {
        problems.Add(fmt::format("state \"{}\": frame {} is not a sprite name; it shows nothing", state.name, f));
        // The null keeps the frame's place, so later ones hold their timing: at 10 frames per
        // second, frame 3 still starts at 0.3 seconds.
        state.frames.push_back(nullptr);
        continue;
      }
      // A sprite that fails to load is logged by the loader under its own path.
      state.frames.push_back(sprites.LoadSprite(frame.AsString()));
    }
    set->states.push_back(std::move(state));
  }

  // Without a usable default the first state is taken. With states "idle" and "run", a default of
  // "walk" is reported and becomes "idle"; leaving the key out gives "idle" with no report.
  JsonNode def = root["default"];
  if (def.Exists() && IsName(def) && !def.AsString().empty()) {
    set->defaultState = def.AsString();
    if (!set->Find(set->defaultState)) {
      // front() is undefined on an empty vector, hence the check; with no states the default stays
      // empty.
      std::string fallback = set->states.empty() ? "" : set->states.front().name;
      problems.Add(fmt::format("default state \"{}\" is not one of the states; {}", set->defaultState,
                               fallback.empty() ? "there is none" : "\"" + fallback + "\" is used"));
      set->defaultState = fallback;
    }
  } else {
    if (def.Exists()) problems.Add("\"default\" is not a state name");
    if (!set->states.empty()) set->defaultState = set->states.front().name;
  }

  if (problems.count > 0)
    Log::Error("resources", "{}: {} problem{} in the animation set, repaired; first: {}", path, problems.count,
               problems.count == 1 ? "" : "s", problems.first);
  return set;
}

}  // namespace platform
