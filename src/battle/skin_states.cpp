/*
 * Builds a small animation set with just the states asked for, reading the template and its set as
 * JSON so that only the chosen states' sprites are loaded. The name builders write lists in the
 * form LoadSkinStates takes, where order matters: the first name becomes the default state.
 */
#include "battle/skin_states.h"

#include "platform/animation/animation_set.h"
#include "platform/resources/resources.h"

#include <algorithm>
#include <cmath>

namespace hymnal {

std::shared_ptr<const platform::AnimationSet> LoadSkinStates(const std::string& templatePath,
                                                             const std::vector<std::string>& states) {
  platform::Resources& resources = platform::Resources::Get();
  // The template names its set; loading the template itself would load the whole set.
  const platform::JsonNode root = resources.LoadJson(templatePath + ".prefab");
  if (!root.Exists()) return nullptr;
  const platform::JsonNode animator = root["animator"];
  // A template that names no set is taken to share its path with the set.
  const std::string setPath = animator["set"].IsString() ? animator["set"].AsString() : templatePath;
  const platform::JsonNode setJson = resources.LoadJson(setPath + ".anim");
  if (!setJson.Exists()) return nullptr;
  auto set = std::make_shared<platform::AnimationSet>();
  set->path = setPath;
  for (const platform::JsonNode& j : setJson["states"]) {
    const std::string name = j["name"].AsString();
    // Tested before any frame is loaded. Names must match exactly, and of two states with one name
    // the first is kept.
    if (std::find(states.begin(), states.end(), name) == states.end() || set->Find(name)) continue;
    platform::AnimationState state;
    state.name = name;
    const float fps = j["fps"].AsFloat();
    state.fps =
        j["fps"].IsNumber() && std::isfinite(fps) && fps > 0.0f ? fps : platform::AnimationSet::DEFAULT_FPS;
    if (j.Has("loop")) state.loop = j["loop"].AsBool();
    // A frame that is not a string becomes a null sprite and keeps its slot, so the later frames
    // keep their timing.
    for (const platform::JsonNode& frame : j["frames"])
      state.frames.push_back(frame.IsString() ? resources.LoadSprite(frame.AsString()) : nullptr);
    set->states.push_back(std::move(state));
  }
  // When the first name is absent, the first state found stands in. If no state matched, the set
  // is returned empty and not null.
  if (!states.empty() && set->Find(states.front()))
    set->defaultState = states.front();
  else if (!set->states.empty())
    set->defaultState = set->states.front().name;
  return set;
}

// Skin 2 with tails gives twelve names, from "Note2 0", "Note2 0 click" and "Tail2 0" on; without
// tails there are eight.
std::vector<std::string> NoteSkinStates(int skin, bool tails) {
  std::vector<std::string> names;
  const std::string n = std::to_string(skin);
  for (int lane = 0; lane < 4; ++lane) {
    const std::string base = n + " " + std::to_string(lane);
    names.push_back("Note" + base);
    names.push_back("Note" + base + " click");
    if (tails) names.push_back("Tail" + base);
  }
  return names;
}

// Effect 3 gives "effect3 0" to "effect3 3".
std::vector<std::string> EffectSkinStates(int effect) {
  std::vector<std::string> names;
  for (int lane = 0; lane < 4; ++lane)
    names.push_back("effect" + std::to_string(effect) + " " + std::to_string(lane));
  return names;
}

}  // namespace hymnal
