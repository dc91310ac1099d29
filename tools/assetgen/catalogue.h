// The game's catalogue as the generated content sees it: mods, characters, colour variants
// and the order of the audio manager's sound list. Values mirror the game configuration.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace assetgen {

struct ModEntry {
  std::string modKey;  // the mod's unlock key and resource suffix
  std::string dadKey;  // opponent character key
  std::string bfKey;   // player character key
};

inline const std::vector<ModEntry>& Mods() {
  static const std::vector<ModEntry> mods = {
      {"hollow hymn blue", "Prism3D_Blue", "BfPrism3D"},
      {"hollow hymn green", "Prism3D_Green", "BfPrism3D"},
      {"hollow hymn orange", "Prism3D_Orange", "BfPrism3D"},
      {"hollow hymn purple", "Prism3D_Purple", "BfPrism3D"},
      {"hollow hymn pink", "Prism3D_Pink", "BfPrism3D"},
      {"hollow hymn yellow", "Prism3D_Yellow", "BfPrism3D"},
      {"hollow hymn red", "Prism3D_Red", "BfPrism3D"},
      {"hollow hymn prism", "Prism3D_Prism", "BfPrism3D"},
      {"hollow hymn 2D blue", "Prism2D_Blue", "BfPrism3D"},
      {"hollow hymn 2D green", "Prism2D_Green", "BfPrism3D"},
      {"hollow hymn 2D orange", "Prism2D_Orange", "BfPrism3D"},
      {"hollow hymn 2D purple", "Prism2D_Purple", "BfPrism3D"},
      {"stray echo", "Prism2D_Blue_v1", "BfPrism2D"},
  };
  return mods;
}

// Names a battle note may ask to swap to.
inline const std::vector<std::string>& CharToSwap() {
  static const std::vector<std::string> list = {
      "Prism3D_Green",  "Prism3D_Orange", "Prism3D_Purple", "Prism3D_Blue",  "Prism3D_Pink",
      "Prism3D_Yellow", "Prism3D_Red",    "Prism3D_Prism",  "Prism2D_Green", "Prism2D_Orange",
      "Prism2D_Purple", "Prism2D_Blue",   "BoxBf"};
  return list;
}

// Character blocks of the sound list, in value order (4 lanes each).
inline const std::vector<std::string>& VoiceCharacters() {
  static const std::vector<std::string> list = {
      "Prism3D_Blue",  "Prism3D_Green",  "Prism3D_Orange", "Prism3D_Purple", "Prism2D_Blue",
      "Prism2D_Green", "Prism2D_Orange", "Prism2D_Purple", "BfPrism3D",      "Prism2D_Blue_v1",
      "BfPrism2D",     "Prism3D_Pink",   "Prism3D_Yellow", "Prism3D_Red",    "Prism3D_Prism"};
  return list;
}

inline constexpr std::array<const char*, 4> LANE_WORDS = {"left", "down", "up", "right"};

// Chart key of a mod key: the two shared hymn charts, else the key itself.
inline std::string ChartKey(const std::string& modKey) {
  if (modKey.find("hollow hymn 2D") != std::string::npos) return "hollow hymn 2D";
  if (modKey.find("hollow hymn") != std::string::npos) return "hollow hymn";
  return modKey;
}

// Every character key that has a figure under Prefabs/Characters, in a stable order.
inline std::vector<std::string> FigureKeys() {
  std::vector<std::string> keys;
  auto add = [&](const std::string& k) {
    for (const auto& e : keys)
      if (e == k) return;
    keys.push_back(k);
  };
  for (const auto& m : Mods()) add(m.dadKey);
  for (const auto& m : Mods()) add(m.bfKey);
  for (const auto& k : CharToSwap()) add(k);
  return keys;
}

inline constexpr int BG_SKINS = 7;
inline constexpr int NOTE_SKINS = 44;
inline constexpr int EFFECT_SKINS = 35;

}  // namespace assetgen

namespace assetgen {
// Index of a mod key in the catalogue, -1 when absent.
inline int ModIndex(const std::string& modKey) {
  const auto& mods = Mods();
  for (size_t i = 0; i < mods.size(); ++i)
    if (mods[i].modKey == modKey) return int(i);
  return -1;
}
}  // namespace assetgen
