#include "shell/skin_animations.h"

#include "charts/song_resources.h"
#include "platform/resources/resources.h"
#include "platform/util/json.h"
#include "platform/util/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hymnal::SkinAnimations {

std::shared_ptr<const platform::AnimationSet> StatesOf(const std::string& setPath,
                                                       const std::vector<std::string>& names) {
  platform::Resources& resources = platform::Resources::Get();
  // The set's own file (NAME.anim.json) as text: its states are picked before any frame loads.
  std::shared_ptr<const std::string> text = resources.LoadText(setPath + ".anim");
  if (!text) return nullptr;
  nlohmann::json all = nlohmann::json::parse(*text, nullptr, false);
  if (all.is_discarded() || !all.is_object() || !all["states"].is_array()) {
    platform::Log::Error("skins", "{}: not an animation set", setPath);
    return nullptr;
  }
  nlohmann::json some = {{"states", nlohmann::json::array()}};
  for (const nlohmann::json& state : all["states"]) {
    if (!state.is_object() || !state.contains("name") || !state["name"].is_string()) continue;
    if (std::find(names.begin(), names.end(), state["name"].get<std::string>()) != names.end())
      some["states"].push_back(state);
  }
  if (!some["states"].empty()) some["default"] = some["states"][0]["name"];
  std::shared_ptr<platform::JsonDocument> document = platform::JsonDocument::Parse(some.dump(), nullptr);
  if (!document) return nullptr;
  return platform::AnimationSet::FromJson(document->Root(), setPath, resources);
}

std::shared_ptr<const platform::AnimationSet> NoteSkin(int skin) {
  std::vector<std::string> names;
  for (int lane = 0; lane < 4; ++lane) {
    const std::string state = "Note" + std::to_string(skin) + " " + std::to_string(lane);
    names.push_back(state);
    names.push_back(state + " click");
  }
  return StatesOf(SongResources::NOTE_SKIN_TEMPLATE, names);
}

std::shared_ptr<const platform::AnimationSet> Effect(int effect) {
  std::vector<std::string> names;
  for (int lane = 0; lane < 4; ++lane)
    names.push_back("effect" + std::to_string(effect) + " " + std::to_string(lane));
  return StatesOf(SongResources::EFFECT_TEMPLATE, names);
}

}  // namespace hymnal::SkinAnimations
