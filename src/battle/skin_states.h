#pragma once
// The battle shows one note skin and one hit effect, but their sets hold the states of every
// skin, each skin on a sheet of its own: the battle cuts out the states of the chosen skin, so
// only that skin's sheets are decoded.
#include <memory>
#include <string>
#include <vector>

namespace platform {
class AnimationSet;
}

namespace hymnal {

// The states named in `states` (in the set's order; the first of `states` is the default) of
// the animation set of the template at templatePath, their frames loaded through the resource
// cache. Names the set lacks are left out (an animator asked for one warns once); null when
// the template or its set is missing, which the resource cache reports.
std::shared_ptr<const platform::AnimationSet> LoadSkinStates(const std::string& templatePath,
                                                             const std::vector<std::string>& states);

// The state names of note skin n for each lane: "Note<n> <lane>", "Note<n> <lane> click" and,
// with tails, "Tail<n> <lane>".
std::vector<std::string> NoteSkinStates(int skin, bool tails);
// "effect<n> <lane>" for each lane.
std::vector<std::string> EffectSkinStates(int effect);

}  // namespace hymnal
