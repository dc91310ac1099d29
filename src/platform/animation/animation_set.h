#pragma once
// An animation set (NAME.anim.json): named states, each a list of sprite frames shown at a
// frame rate, looping or holding the last frame, and the state an animator starts in.
#include "platform/render/texture.h"
#include "platform/util/json.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

struct AnimationState {
  std::string name;
  std::vector<SpritePtr> frames;  // a frame whose sprite failed to load is null (shows nothing)
  float fps = 12.0f;              // frames per second, > 0
  bool loop = true;               // false: holds the last frame
};

class AnimationSet {
 public:
  static constexpr float DEFAULT_FPS = 12.0f;

  std::string path;          // resource path it was loaded from ("" when built in code)
  std::string defaultState;  // played when an animator starts; "" when there are no states
  std::vector<AnimationState> states;

  // The state of that name, or null.
  const AnimationState* Find(const std::string& name) const;

  // Builds a set from the JSON of an .anim.json file, loading frames through `sprites` (the
  // resource cache).
  // Problems (a state without a name, a bad frame rate, a duplicate name, an unknown default)
  // are logged under the set's path and repaired; a root that is not an object gives null.
  static std::shared_ptr<AnimationSet> FromJson(const JsonNode& root, const std::string& path,
                                                SpriteSource& sprites);

  // True the first time a missing state name is asked of this set (one warning per name).
  bool FirstMissing(const std::string& name) const { return warnedMissing_.insert(name).second; }

 private:
  mutable std::set<std::string> warnedMissing_;  // game thread only
};

}  // namespace platform
