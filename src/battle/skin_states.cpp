#include "battle/skin_states.h"

#include "platform/animation/animation_set.h"
#include "platform/resources/resources.h"

#include <algorithm>

namespace hymnal {
namespace {

// Frames as names only: the set is read whole, and only the frames of the states kept load.
class FrameNames : public platform::SpriteSource {
 public:
  platform::SpritePtr LoadSprite(const std::string& reference) override {
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->name = reference;
    return sprite;
  }
};

}  // namespace

std::shared_ptr<const platform::AnimationSet> LoadSkinStates(const std::string& templatePath,
                                                             const std::vector<std::string>& states) {
  platform::Resources& resources = platform::Resources::Get();
  // The template names its set; loading the template itself would load the whole set.
  const platform::JsonNode root = resources.LoadJson(templatePath + ".prefab");
  if (!root.Exists()) return nullptr;
  const platform::JsonNode animator = root["animator"];
  const std::string setPath = animator["set"].IsString() ? animator["set"].AsString() : templatePath;
  const platform::JsonNode setJson = resources.LoadJson(setPath + ".anim");
  if (!setJson.Exists()) return nullptr;
  FrameNames names;
  std::shared_ptr<platform::AnimationSet> set = platform::AnimationSet::FromJson(setJson, setPath, names);
  if (!set) return nullptr;
  auto wanted = [&states](const platform::AnimationState& s) {
    return std::find(states.begin(), states.end(), s.name) != states.end();
  };
  std::erase_if(set->states, [&wanted](const platform::AnimationState& s) { return !wanted(s); });
  for (platform::AnimationState& s : set->states)
    for (platform::SpritePtr& frame : s.frames)
      if (frame) frame = resources.LoadSprite(frame->name);
  set->defaultState = states.empty() || !set->Find(states.front()) ? "" : states.front();
  if (set->defaultState.empty() && !set->states.empty()) set->defaultState = set->states.front().name;
  return set;
}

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

std::vector<std::string> EffectSkinStates(int effect) {
  std::vector<std::string> names;
  for (int lane = 0; lane < 4; ++lane)
    names.push_back("effect" + std::to_string(effect) + " " + std::to_string(lane));
  return names;
}

}  // namespace hymnal
