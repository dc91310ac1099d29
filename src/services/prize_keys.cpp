/*
 * Looks up by prize type where ownership is stored, which list of new items applies and what a
 * duplicate refunds. The three switches share one rule, that an unknown type falls to the song
 * case, and have to stay in step when a type is added.
 */
#include "services/prize_keys.h"

#include "config/game_config.h"
#include "config/stored_keys.h"

namespace hymnal::PrizeKeys {

std::string OwnedKey(int type, int id) {
  switch (type) {
    case BACKGROUND: return StoredKeys::BackgroundUnlock(id);
    case NOTE_SKIN: return StoredKeys::NoteUnlock(id);
    case EFFECT: return StoredKeys::EffectUnlock(id);
    default:
      // Checked before the cast, as a negative id would become a huge index into listSong.
      if (id < 0 || id >= GameConfig::ModCount()) return "";
      return StoredKeys::ModUnlock(GameConfig::listSong[static_cast<size_t>(id)]);
  }
}

std::vector<int>& NewItems(int type) {
  switch (type) {
    case BACKGROUND: return GameConfig::listNewBg;
    case NOTE_SKIN: return GameConfig::listNewNotes;
    case EFFECT: return GameConfig::listNewEffects;
    default: return GameConfig::listNewSongs;
  }
}

int DismantleRefund(int type) {
  switch (type) {
    case BACKGROUND: return 60;
    case NOTE_SKIN: return 2;
    case EFFECT: return 25;
    default: return 2;
  }
}

}  // namespace hymnal::PrizeKeys
