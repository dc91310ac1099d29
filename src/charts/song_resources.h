#pragma once
// Where the resources of a mod live, in one place for every loader. Paths are resource names
// without extension; the chart key is GameConfig::ChartKey of the mod key.
#include <array>
#include <string>

namespace hymnal::SongResources {

// The chart text: "Prefabs/Data/" + chart key.
std::string ChartPath(const std::string& modKey);
// The voice track: "Prefabs/Musics/" + chart key.
std::string VoiceTrackPath(const std::string& modKey);
// The instrumental track: "Prefabs/Musics/" + chart key + " bg" (only when haveBgMusic).
std::string BgTrackPath(const std::string& modKey);
// The crowd capture's own chart and track for the first five mods: "Musics/" + mod key.
std::string CaptureMusicPath(const std::string& modKey);
// A character figure with its animation states: "Prefabs/Characters/" + character key.
std::string CharacterPath(const std::string& characterKey);
// The crowd capture's figures: "Characters/" + character key.
std::string CrowdCharacterPath(const std::string& characterKey);
// Scene background n (template) and its picture (sprite).
std::string BackgroundTemplatePath(int n);  // "Background/Week" + n
std::string BackgroundSpritePath(int n);    // "Background/week" + n

inline const std::string NOTE_SKIN_TEMPLATE = "Prefabs/Skin/NoteSkin";
inline const std::string EFFECT_TEMPLATE = "Prefabs/Skin/Effect";
// The icon sheets, searched in this order.
inline const std::array<std::string, 4> ICON_SHEETS = {"icon", "iconv2", "iconv4", "iconv7"};

}  // namespace hymnal::SongResources
