// The audio manager's keys: the AudioList values and names, GetKey and Title.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nib/audio.h"
#include "nib/audio_info.h"
#include "nib/audio_list.h"
#include "platform/audio/audio_clip.h"

namespace {

using Nib::AudioList;

TEST(AudioList, ValuesAndNames) {
  const std::pair<AudioList, const char*> cases[] = {
      {AudioList::Prism3D_Blue_left, "Prism3D_Blue_left"},
      {AudioList::Prism3D_Purple_right, "Prism3D_Purple_right"},
      {AudioList::BfPrism3D_left, "BfPrism3D_left"},
      {AudioList::Prism2D_Blue_v1_up, "Prism2D_Blue_v1_up"},
      {AudioList::BfPrism2D_right, "BfPrism2D_right"},
      {AudioList::Prism3D_Prism_right, "Prism3D_Prism_right"},
      {AudioList::hollow_hymn, "hollow_hymn"},
      {AudioList::hollow_hymn_2D_bg, "hollow_hymn_2D_bg"},
      {AudioList::stray_echo_bg, "stray_echo_bg"},
  };
  // Paired by index with the cases above. A voice key is four times its character's position plus
  // the direction, with left 0, down 1, up 2 and right 3: Prism2D_Blue_v1_up is 4 * 9 + 2 = 38.
  // The music keys follow from 60.
  const int values[] = {0, 15, 32, 38, 43, 59, 60, 63, 65};
  for (size_t i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(static_cast<int>(cases[i].first), values[i]) << cases[i].second;
    EXPECT_EQ(Nib::AudioListName(cases[i].first), cases[i].second);
  }
  // The round trip also proves that names are unique and not empty, as two keys sharing a name
  // could not both come back.
  for (int v = 0; v < Nib::AUDIO_LIST_COUNT; v++) {
    auto key = static_cast<AudioList>(v);
    EXPECT_EQ(Nib::AudioListFromName(Nib::AudioListName(key)), key) << v;
  }
  // The last key is 65, so these two values lie just outside either end of the range and have no
  // name.
  EXPECT_EQ(Nib::AudioListName(static_cast<AudioList>(66)), "");
  EXPECT_EQ(Nib::AudioListName(static_cast<AudioList>(-1)), "");
  // Names are matched with their exact case.
  EXPECT_EQ(Nib::AudioListFromName("prism3d_blue_left"), std::nullopt);
  EXPECT_EQ(Nib::AudioListFromName(""), std::nullopt);
}

TEST(AudioList, VoiceKeys) {
  EXPECT_EQ(Nib::VoiceKey("Prism3D_Blue", 0), AudioList::Prism3D_Blue_left);
  EXPECT_EQ(Nib::VoiceKey("Prism2D_Blue_v1", 1), AudioList::Prism2D_Blue_v1_down);
  EXPECT_EQ(Nib::VoiceKey("BfPrism2D", 3), AudioList::BfPrism2D_right);
  EXPECT_EQ(Nib::VoiceKey("Prism3D_Blue", 4), std::nullopt);
  EXPECT_EQ(Nib::VoiceKey("Prism3D_Blue", -1), std::nullopt);
  EXPECT_EQ(Nib::VoiceKey("Nobody", 0), std::nullopt);
  // This only begins the name of a music key, which does not make it a voice.
  EXPECT_EQ(Nib::VoiceKey("hollow", 0), std::nullopt);
}

TEST(AudioKeys, GetKey) {
  // The underscore before a leading digit is added by the conversion itself, while one in the
  // input is dropped: "9 Lives" gains one and "ber_5" loses its own.
  const std::pair<const char*, const char*> cases[] = {
      {"9 Lives", "_9Lives"},
      {"Player's Hit!", "PlayerHit"},
      {"hello world", "helloworld"},
      {"Boss\"s Song", "BossSong"},  // after a double quote too
      {"It'S", "It"},                // the "s" is matched in either case
      {"'s'ss", "s"},                // each "s" right after a quote goes, the next one stays
      {"Rock & Roll 2", "RockRoll2"},
      {"\xc3\xbc"
       "ber_5",
       "ber5"},     // letters outside a-z and "_" go
      {" 1", "1"},  // the leading digit must be the first character
      {"", ""},
  };
  for (const auto& [input, key] : cases) EXPECT_EQ(Nib::Audio::GetKey(input), key) << input;
}

TEST(AudioKeys, TitleAndAutoSetName) {
  // A space goes where a capital follows a lowercase letter, so "aBcD" splits twice and "ABC" not
  // at all. In the last case the underscores are gone before splitting, and neither a digit nor a
  // capital before a capital opens a new word.
  const std::pair<const char*, const char*> cases[] = {
      {"PlayerHit", "Player Hit"},
      {"", ""},
      {"aBcD", "a Bc D"},
      {"ABC", "ABC"},
      {"player's hitBox", "playerhit Box"},  // made into a key first
      {"Prism3D_Blue_left", "Prism3DBlueleft"},
  };
  for (const auto& [key, title] : cases) {
    Nib::AudioInfo info;
    info.key = key;
    EXPECT_EQ(info.Title(), title) << key;
  }

  Nib::AudioInfo empty;
  // With neither a clip nor a key there is nothing to derive a name from, yet the call still
  // reports success.
  EXPECT_TRUE(empty.AutoSetName());
  EXPECT_EQ(empty.key, "");
  Nib::AudioInfo named;
  named.clip = platform::AudioClip::FromSamples("Player's Hit!", std::vector<float>(8, 0.0f), 1, 48000);
  EXPECT_TRUE(named.AutoSetName());
  EXPECT_EQ(named.key, "PlayerHit");
  // A key that is already set wins over the clip's name.
  named.key = "kept";
  EXPECT_TRUE(named.AutoSetName());
  EXPECT_EQ(named.key, "kept");
}

}  // namespace
