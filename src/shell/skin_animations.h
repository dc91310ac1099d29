#pragma once
// Animation sets holding only the states of one note skin or one hit effect. The shared sets
// ("Prefabs/Skin/NoteSkin", "Prefabs/Skin/Effect") carry every skin, and loading one decodes
// the frames of all 44 note skins and 35 effects; the Play scene, the gacha scene and the
// section capture show one of each at a time.
#include "platform/animation/animation_set.h"

#include <memory>
#include <string>
#include <vector>

namespace hymnal::SkinAnimations {

// "Note" + skin + " " + lane and the same + " click", lanes 0 to 3.
std::shared_ptr<const platform::AnimationSet> NoteSkin(int skin);
// "effect" + effect + " " + lane, lanes 0 to 3.
std::shared_ptr<const platform::AnimationSet> Effect(int effect);

// The named states of the set at setPath, with only their frames loaded; the first name is the
// default. States the set lacks are left out (an animator asked for one shows nothing). Null,
// logged, when the set's file is missing or not an animation set.
std::shared_ptr<const platform::AnimationSet> StatesOf(const std::string& setPath,
                                                       const std::vector<std::string>& names);

}  // namespace hymnal::SkinAnimations
