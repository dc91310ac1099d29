/*
 * Builds resource names by joining a fixed prefix to a key or number; nothing is checked or
 * loaded. Chart and tracks go through ChartKey, so "hollow hymn red" gives "Prefabs/Musics/hollow
 * hymn bg".
 */
#include "charts/song_resources.h"

#include "config/game_config.h"

namespace hymnal::SongResources {

std::string ChartPath(const std::string& modKey) { return "Prefabs/Data/" + GameConfig::ChartKey(modKey); }
std::string VoiceTrackPath(const std::string& modKey) { return "Prefabs/Musics/" + GameConfig::ChartKey(modKey); }
std::string BgTrackPath(const std::string& modKey) { return VoiceTrackPath(modKey) + " bg"; }
// Uses the mod key itself, without the ChartKey mapping.
std::string CaptureMusicPath(const std::string& modKey) { return "Musics/" + modKey; }
std::string CharacterPath(const std::string& characterKey) { return "Prefabs/Characters/" + characterKey; }
std::string CrowdCharacterPath(const std::string& characterKey) { return "Characters/" + characterKey; }
std::string BackgroundTemplatePath(int n) { return "Background/Week" + std::to_string(n); }
// Differs from the template's name only in the small w.
std::string BackgroundSpritePath(int n) { return "Background/week" + std::to_string(n); }

}  // namespace hymnal::SongResources
