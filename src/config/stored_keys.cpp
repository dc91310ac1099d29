/*
 * Lists the schema's keys from the skin counts and song catalogue held in GameConfig, and dumps
 * the saved values through that list. The key list is rebuilt on each call, so it follows whatever
 * catalogue is loaded at that moment.
 */
#include "config/stored_keys.h"

#include "config/game_config.h"
#include "platform/engine/engine.h"
#include "platform/storage/prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hymnal {

platform::Prefs& Store() { return platform::Engine::Current().prefs(); }

namespace StoredKeys {

// For example, kind "note" and n 2 give "note2_unlock". Progress is found again by this exact
// text, so another spelling would lose sight of skins already owned.
std::string SkinUnlock(const std::string& kind, int n) { return kind + std::to_string(n) + "_unlock"; }

std::vector<std::string> SchemaKeys() {
  std::vector<std::string> keys = {BACKGROUND, NOTE, EFFECT};
  for (int n = 0; n < GameConfig::BgSkin; ++n) keys.push_back(BackgroundUnlock(n));
  for (int n = 0; n < GameConfig::NoteSkin; ++n) keys.push_back(NoteUnlock(n));
  for (int n = 0; n < GameConfig::EffectSkin; ++n) keys.push_back(EffectUnlock(n));
  for (const std::string& mod : GameConfig::listSong) {
    for (std::string key :
         {ModUnlock(mod), UnlockBf(mod), UnlockBfTest1(mod), UnlockBgMusic(mod), LastestDadSection(mod),
          LastestBfSection(mod), LastestDadNote(mod), LastestBfNote(mod), Reward(mod)})
      keys.push_back(std::move(key));
  }
  for (const std::string* key :
       {&TURN_ON_BG_MUSIC, &EQUIPT_ON_GACHA, &GACHA_TOKEN, &PENDING_GRAB_TYPE, &PENDING_GRAB_ID,
        &PENDING_GRAB_OWNED, &REMOVED_INTERSTITIAL_ADS, &AUDIO_OFFSET_MS, &MASTER_VOLUME})
    keys.push_back(*key);
  return keys;
}

// The clamp applies on reading only: a stored 250 is returned as 200 and stays 250 in the store.
int AudioOffsetMs(platform::Prefs& store) {
  return std::clamp(store.GetInt(AUDIO_OFFSET_MS, AUDIO_OFFSET_MS_DEFAULT), -AUDIO_OFFSET_MS_LIMIT,
                    AUDIO_OFFSET_MS_LIMIT);
}

}  // namespace StoredKeys

std::string StoredKeysJson(platform::Prefs& store) {
  // An ordered object keeps insertion order, so the dump follows schema order.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const std::string& key : StoredKeys::SchemaKeys())
    if (store.HasKey(key)) j[key] = store.GetInt(key);
  return j.dump();
}

}  // namespace hymnal
