#pragma once
// One entry of the audio manager's sound list: the key Audio::Play matches and its clip.
#include <memory>
#include <string>

namespace platform {
class AudioClip;
}

namespace Nib {

struct AudioInfo {
  std::string key;
  std::shared_ptr<platform::AudioClip> clip;

  // The display label: "" for an empty key, else the key made into a key again (Audio::GetKey)
  // with a space between each lower-case letter and a following upper-case one
  // ("PlayerHit" -> "Player Hit").
  std::string Title() const;

  // For the authoring tool when a clip is assigned: an empty key becomes the key of the clip's
  // name. Always reports success.
  bool AutoSetName();
};

}  // namespace Nib
