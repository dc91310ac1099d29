// Settings assets: the audio manager's "Audio" (sound list and the two source settings), the
// file store's "Device", and "AdSimulation" for the simulated ad network.
#include "catalogue.h"
#include "tasks.h"

namespace assetgen {
namespace {

using nlohmann::json;

// The path of a voice sample clip; the voice task writes the same names.
std::string VoicePath(const std::string& character, int lane) {
  return "Sounds/Voices/" + character + "_" + LANE_WORDS[size_t(lane)];
}

json AudioSetting(bool loop, double volume) {
  return {{"audioClip", ""},
          {"output", ""},
          {"mute", false},
          {"bypassEffects", false},
          {"bypassListenerEffects", false},
          {"bypassReverbZones", false},
          {"playOnAwake", false},
          {"loop", loop},
          {"priority", 128},
          {"volume", volume},
          {"pitch", 1},
          {"stereoPan", 0},
          {"spatialBlend", 0},
          {"preverbZoneMix", 1}};
}

json AudioAsset() {
  json list = json::array();
  for (const auto& c : VoiceCharacters())
    for (int lane = 0; lane < 4; ++lane)
      list.push_back({{"key", c + "_" + LANE_WORDS[size_t(lane)]}, {"clip", VoicePath(c, lane)}});
  const std::pair<const char*, const char*> songs[] = {{"hollow_hymn", "Prefabs/Musics/hollow hymn"},
                                                       {"hollow_hymn_bg", "Prefabs/Musics/hollow hymn bg"},
                                                       {"hollow_hymn_2D", "Prefabs/Musics/hollow hymn 2D"},
                                                       {"hollow_hymn_2D_bg", "Prefabs/Musics/hollow hymn 2D bg"},
                                                       {"stray_echo", "Prefabs/Musics/stray echo"},
                                                       {"stray_echo_bg", "Prefabs/Musics/stray echo bg"}};
  for (const auto& [key, clip] : songs) list.push_back({{"key", key}, {"clip", clip}});
  return {{"type", "Audio"},
          {"data",
           {{"music", false},
            {"audioList", list},
            {"soundSetting", AudioSetting(false, 1.0)},
            {"musicSetting", AudioSetting(true, 0.8)}}}};
}

// The file store keeps only the audio switches; the key material is shipped with the game,
// so encryption would only hide the file from its owner: files stay plain JSON. Saving on
// pause as well as on quit, because a phone app is often killed in the background.
json DeviceAsset() {
  return {{"type", "Device"},
          {"data",
           {{"logType", 2},
            {"saveEvent", 1},
            {"fileDirectory", "/Nib/File/Files"},
            {"fileType", ".ea"},
            {"passwordHash", "01101001011100110110"},
            {"saltKey", "110100101101001011"},
            {"viKey", "0110100111010010"},
            {"encrypt", false}}}};
}

// The simulated ad network: which formats fill, after how long and how long an ad runs. Ads end
// early only through their close button; the random early close is for tests, off here.
// Seconds and probabilities 0..1.
json AdSimulationAsset() {
  return {{"type", "AdSimulation"},
          {"data",
           {{"interstitialAvailable", true},
            {"rewardedAvailable", true},
            {"bannerAvailable", true},
            {"fillDelaySeconds", 1.0},
            {"interstitialSeconds", 3.0},
            {"rewardedSeconds", 5.0},
            {"randomEarlyClose", false},
            {"earlyCloseChance", 0.1}}}};
}

}  // namespace

void AddSettingsTasks(TaskList& tasks) {
  tasks.push_back({"settings", "settings", 0.2, [](Output& out) {
                     const std::pair<const char*, json> assets[] = {{"Audio", AudioAsset()},
                                                                    {"Device", DeviceAsset()},
                                                                    {"AdSimulation", AdSimulationAsset()}};
                     for (const auto& [name, j] : assets) {
                       std::string file = std::string(name) + ".asset.json";
                       out.WriteJson(file, j, 2);
                       out.Add(name, "asset", file);
                     }
                   }});
}

}  // namespace assetgen
