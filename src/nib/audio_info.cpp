/*
 * Derives an entry's display label from its key, and a missing key from its clip's name, both by
 * way of Audio::GetKey.
 */
#include "nib/audio_info.h"

#include "nib/audio.h"
#include "platform/audio/audio_clip.h"

namespace Nib {

std::string AudioInfo::Title() const {
  if (key.empty()) return {};
  std::string source = Audio::GetKey(key);
  std::string out;
  out.reserve(source.size() * 2);
  for (size_t i = 0; i < source.size(); i++) {
    out += source[i];
    bool lower = source[i] >= 'a' && source[i] <= 'z';
    // Only a lower-case letter before an upper-case one splits: "Prism3D" stays whole because 'm'
    // meets a digit and '3' is no letter.
    bool nextUpper = i + 1 < source.size() && source[i + 1] >= 'A' && source[i + 1] <= 'Z';
    if (lower && nextUpper) out += ' ';
  }
  return out;
}

bool AudioInfo::AutoSetName() {
  if (key.empty() && clip) key = Audio::GetKey(clip->name());
  return true;
}

}  // namespace Nib
