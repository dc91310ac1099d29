/*
 * Translates between sound keys and their names through one table indexed by the enum's value.
 * Voice samples are found by joining a character's name and a lane word and looking the result up
 * in the same table, so the spelling of the names is what ties a character and lane to a value.
 */
#include "nib/audio_list.h"

#include <array>
#include <string>

namespace Nib {
namespace {

// The position is the enum value, so the order must match AudioList exactly; a swapped pair would
// compile and play the wrong sound. A new member needs its name here and a higher
// AUDIO_LIST_COUNT. Too few names would leave empty strings at the end.
constexpr std::array<std::string_view, AUDIO_LIST_COUNT> NAMES = {
    "Prism3D_Blue_left",    "Prism3D_Blue_down",    "Prism3D_Blue_up",    "Prism3D_Blue_right",
    "Prism3D_Green_left",   "Prism3D_Green_down",   "Prism3D_Green_up",   "Prism3D_Green_right",
    "Prism3D_Orange_left",  "Prism3D_Orange_down",  "Prism3D_Orange_up",  "Prism3D_Orange_right",
    "Prism3D_Purple_left",  "Prism3D_Purple_down",  "Prism3D_Purple_up",  "Prism3D_Purple_right",
    "Prism2D_Blue_left",    "Prism2D_Blue_down",    "Prism2D_Blue_up",    "Prism2D_Blue_right",
    "Prism2D_Green_left",   "Prism2D_Green_down",   "Prism2D_Green_up",   "Prism2D_Green_right",
    "Prism2D_Orange_left",  "Prism2D_Orange_down",  "Prism2D_Orange_up",  "Prism2D_Orange_right",
    "Prism2D_Purple_left",  "Prism2D_Purple_down",  "Prism2D_Purple_up",  "Prism2D_Purple_right",
    "BfPrism3D_left",       "BfPrism3D_down",       "BfPrism3D_up",       "BfPrism3D_right",
    "Prism2D_Blue_v1_left", "Prism2D_Blue_v1_down", "Prism2D_Blue_v1_up", "Prism2D_Blue_v1_right",
    "BfPrism2D_left",       "BfPrism2D_down",       "BfPrism2D_up",       "BfPrism2D_right",
    "Prism3D_Pink_left",    "Prism3D_Pink_down",    "Prism3D_Pink_up",    "Prism3D_Pink_right",
    "Prism3D_Yellow_left",  "Prism3D_Yellow_down",  "Prism3D_Yellow_up",  "Prism3D_Yellow_right",
    "Prism3D_Red_left",     "Prism3D_Red_down",     "Prism3D_Red_up",     "Prism3D_Red_right",
    "Prism3D_Prism_left",   "Prism3D_Prism_down",   "Prism3D_Prism_up",   "Prism3D_Prism_right",
    "hollow_hymn",          "hollow_hymn_bg",       "hollow_hymn_2D",     "hollow_hymn_2D_bg",
    "stray_echo",           "stray_echo_bg",
};

// Indexed by lane number, in the order of the four samples in a voice block.
constexpr std::array<std::string_view, 4> LANE_WORDS = {"left", "down", "up", "right"};

}  // namespace

std::string_view AudioListName(AudioList key) {
  auto value = static_cast<int32_t>(key);
  // An enum can hold any int32_t, so the range is checked before the value is used as an index.
  if (value < 0 || value >= AUDIO_LIST_COUNT) return {};
  return NAMES[static_cast<size_t>(value)];
}

std::optional<AudioList> AudioListFromName(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); i++) {
    // The index found is the member's value, which holds because the values have no gaps.
    if (NAMES[i] == name) return static_cast<AudioList>(i);
  }
  return std::nullopt;
}

std::optional<AudioList> VoiceKey(std::string_view character, int lane) {
  // Must come before the lookup, which indexes LANE_WORDS with the lane.
  if (lane < 0 || lane > 3) return std::nullopt;
  // "Prism3D_Red" with lane 2 becomes "Prism3D_Red_up", value 54 = 4 x 13 + 2. An unknown
  // character makes a name that is not in the table, so key is empty.
  auto key = AudioListFromName(std::string(character) + "_" + std::string(LANE_WORDS[static_cast<size_t>(lane)]));
  // 4 x 15 = 60 is the first song entry; only values below it are voices.
  if (key && static_cast<int32_t>(*key) >= 4 * AUDIO_VOICE_CHARACTERS) return std::nullopt;
  return key;
}

}  // namespace Nib
