/*
 * Copies the saved token balance and two switches into GameConfig, empties the lists of new items
 * and writes the default unlocks back to the store. GameConfig::listSong has to be filled before
 * the call, because the mods to unlock and the lengths of both section lists are taken from it.
 */
#include "config/launch_seeding.h"

#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/storage/prefs.h"

namespace hymnal {

void SeedLaunch(platform::Prefs& store) {
  using namespace StoredKeys;
  GameConfig::GachaToken = store.GetInt(GACHA_TOKEN, GACHA_TOKEN_DEFAULT);
  GameConfig::TurnOnBgMusic = store.GetInt(TURN_ON_BG_MUSIC, TURN_ON_BG_MUSIC_DEFAULT) == 1;
  GameConfig::EquiptOnGacha = store.GetInt(EQUIPT_ON_GACHA, EQUIPT_ON_GACHA_DEFAULT) == 1;

  GameConfig::listNewSongs.clear();
  GameConfig::listNewBg.clear();
  GameConfig::listNewNotes.clear();
  GameConfig::listNewEffects.clear();

  // The equipped skin keeps whatever the player chose; skin 0 is owned again at every start.
  for (const std::string* kind : {&BACKGROUND, &NOTE, &EFFECT}) {
    if (!store.HasKey(*kind)) store.SetInt(*kind, 0);
    store.SetInt(SkinUnlock(*kind, 0), 1);
  }

  for (int i = GameConfig::verIdxMin; i < GameConfig::verIdxMin + GameConfig::songDefaultUnlock; ++i) {
    // Skips indices outside the catalogue: with verIdxMin 2, songDefaultUnlock 3 and four mods,
    // only mods 2 and 3 are unlocked.
    if (i < 0 || i >= GameConfig::ModCount()) continue;
    const std::string& mod = GameConfig::listSong[static_cast<size_t>(i)];
    store.SetInt(ModUnlock(mod), 1);
    store.SetInt(UnlockBf(mod), 1);
    store.SetInt(UnlockBfTest1(mod), 1);
    store.SetInt(UnlockBgMusic(mod), 1);
  }

  GameConfig::listPlayingDadSectionIdx.assign(GameConfig::listSong.size(), 0);
  GameConfig::listPlayingBfSectionIdx.assign(GameConfig::listSong.size(), 0);
}

}  // namespace hymnal
