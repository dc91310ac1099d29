#pragma once
// What the claw crane's prizes are in saved progress: the key that says a prize is owned, the
// list of newly won items it joins, and the tokens a duplicate is dismantled for.
//
//   Store().GetInt(PrizeKeys::OwnedKey(PrizeKeys::BACKGROUND, 3)) == 1  // background 3 owned
#include <string>
#include <vector>

namespace hymnal::PrizeKeys {

// Prize types; also the index of a machine's per-type lists. Any other value is read as a song.
inline constexpr int BACKGROUND = 0;
inline constexpr int NOTE_SKIN = 1;
inline constexpr int EFFECT = 2;
inline constexpr int SONG = 3;
inline constexpr int TYPES = 4;

// "background" + id + "_unlock", "note" ..., "effect" ..., or the mod key of a song (empty for a
// song id outside the catalogue).
std::string OwnedKey(int type, int id);
// GameConfig::listNewBg, listNewNotes, listNewEffects or listNewSongs.
std::vector<int>& NewItems(int type);
// Tokens a duplicate gives: 60 for a background, 25 for an effect, 2 for a note skin or a song.
int DismantleRefund(int type);

}  // namespace hymnal::PrizeKeys
