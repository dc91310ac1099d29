#pragma once
// Keys of the audio manager's sound list. Values 0-59 are voice samples, four per character in
// lane order (left, down, up, right): value = 4 x block + lane, member name = character name +
// "_" + lane word. Then six song entries. The values are fixed; the block order is not
// alphabetical.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Nib {

enum class AudioList : int32_t {
  Prism3D_Blue_left = 0,
  Prism3D_Blue_down = 1,
  Prism3D_Blue_up = 2,
  Prism3D_Blue_right = 3,
  Prism3D_Green_left = 4,
  Prism3D_Green_down = 5,
  Prism3D_Green_up = 6,
  Prism3D_Green_right = 7,
  Prism3D_Orange_left = 8,
  Prism3D_Orange_down = 9,
  Prism3D_Orange_up = 10,
  Prism3D_Orange_right = 11,
  Prism3D_Purple_left = 12,
  Prism3D_Purple_down = 13,
  Prism3D_Purple_up = 14,
  Prism3D_Purple_right = 15,
  Prism2D_Blue_left = 16,
  Prism2D_Blue_down = 17,
  Prism2D_Blue_up = 18,
  Prism2D_Blue_right = 19,
  Prism2D_Green_left = 20,
  Prism2D_Green_down = 21,
  Prism2D_Green_up = 22,
  Prism2D_Green_right = 23,
  Prism2D_Orange_left = 24,
  Prism2D_Orange_down = 25,
  Prism2D_Orange_up = 26,
  Prism2D_Orange_right = 27,
  Prism2D_Purple_left = 28,
  Prism2D_Purple_down = 29,
  Prism2D_Purple_up = 30,
  Prism2D_Purple_right = 31,
  BfPrism3D_left = 32,
  BfPrism3D_down = 33,
  BfPrism3D_up = 34,
  BfPrism3D_right = 35,
  Prism2D_Blue_v1_left = 36,
  Prism2D_Blue_v1_down = 37,
  Prism2D_Blue_v1_up = 38,
  Prism2D_Blue_v1_right = 39,
  BfPrism2D_left = 40,
  BfPrism2D_down = 41,
  BfPrism2D_up = 42,
  BfPrism2D_right = 43,
  Prism3D_Pink_left = 44,
  Prism3D_Pink_down = 45,
  Prism3D_Pink_up = 46,
  Prism3D_Pink_right = 47,
  Prism3D_Yellow_left = 48,
  Prism3D_Yellow_down = 49,
  Prism3D_Yellow_up = 50,
  Prism3D_Yellow_right = 51,
  Prism3D_Red_left = 52,
  Prism3D_Red_down = 53,
  Prism3D_Red_up = 54,
  Prism3D_Red_right = 55,
  Prism3D_Prism_left = 56,
  Prism3D_Prism_down = 57,
  Prism3D_Prism_up = 58,
  Prism3D_Prism_right = 59,
  hollow_hymn = 60,
  hollow_hymn_bg = 61,
  hollow_hymn_2D = 62,
  hollow_hymn_2D_bg = 63,
  stray_echo = 64,
  stray_echo_bg = 65,
};

// Members, values 0 to AUDIO_LIST_COUNT - 1 without gaps.
inline constexpr int AUDIO_LIST_COUNT = 66;
// Voice blocks: characters with four lane samples each, values 0 to 4 x count - 1.
inline constexpr int AUDIO_VOICE_CHARACTERS = 15;

enum class AudioCategory : int32_t { SoundEffect = 0, BackgroundMusic = 1 };

// The member name of a value ("Prism3D_Blue_left"); "" for a value that is not a member.
std::string_view AudioListName(AudioList key);
// The member of a name (exact, case-sensitive); nullopt for a text that names none.
std::optional<AudioList> AudioListFromName(std::string_view name);

// The voice sample of a character's lane (0 left, 1 down, 2 up, 3 right): the member named
// character + "_" + lane word; nullopt when the character has no voice block or the lane is
// not 0-3.
std::optional<AudioList> VoiceKey(std::string_view character, int lane);

}  // namespace Nib
