#pragma once
// The saved-progress schema: every key the game reads or writes in the persistent integer
// store, built by plain concatenation of fixed words, decimal indices (no leading zeros) and
// the mod key. Values are 32-bit integers; a missing key reads as its reader's default, and
// every reader of one key uses the same default (the *_DEFAULT constants below).
#include <string>
#include <vector>

namespace platform {
class Prefs;
}

namespace hymnal {

// The current engine's key-value store.
platform::Prefs& Store();

namespace StoredKeys {

// Equipped skins (index; default 0).
inline const std::string BACKGROUND = "background";
inline const std::string NOTE = "note";
inline const std::string EFFECT = "effect";
// 1 = background music on; default 1.
inline const std::string TURN_ON_BG_MUSIC = "TurnOnBgMusic";
inline constexpr int TURN_ON_BG_MUSIC_DEFAULT = 1;
// 1 = equip gacha prizes at once; default 1.
inline const std::string EQUIPT_ON_GACHA = "EquiptOnGacha";
inline constexpr int EQUIPT_ON_GACHA_DEFAULT = 1;
// Token balance; default 5.
inline const std::string GACHA_TOKEN = "GachaToken";
inline constexpr int GACHA_TOKEN_DEFAULT = 5;
// A paid claw-crane grab whose prize is not settled yet: prize type 0-3, or -1 (or missing)
// for none; its id; 1 when the prize was already owned at the press (a duplicate).
inline const std::string PENDING_GRAB_TYPE = "PendingGrabType";
inline const std::string PENDING_GRAB_ID = "PendingGrabId";
inline const std::string PENDING_GRAB_OWNED = "PendingGrabOwned";
inline constexpr int PENDING_GRAB_NONE = -1;
// The player's audio offset, ms, -200..+200; default 0. Later is positive: how late the device
// plays sound, so notes are judged and drawn that much later.
inline const std::string AUDIO_OFFSET_MS = "AudioOffsetMs";
inline constexpr int AUDIO_OFFSET_MS_DEFAULT = 0;
inline constexpr int AUDIO_OFFSET_MS_LIMIT = 200;
// The master volume, percent 0..100; default 100.
inline const std::string MASTER_VOLUME = "MasterVolume";
inline constexpr int MASTER_VOLUME_DEFAULT = 100;
// Written by the ads facade; nothing reads it.
inline const std::string REMOVED_INTERSTITIAL_ADS = "iron_source_manager_removed_interstitial_ads";

// Ownership of skin n: kind ("background", "note", "effect") + n + "_unlock"; 1 = owned.
std::string SkinUnlock(const std::string& kind, int n);
inline std::string BackgroundUnlock(int n) { return SkinUnlock(BACKGROUND, n); }
inline std::string NoteUnlock(int n) { return SkinUnlock(NOTE, n); }
inline std::string EffectUnlock(int n) { return SkinUnlock(EFFECT, n); }

// Per-mod keys; mod is the mod key (GameConfig::listSong[i]).
inline std::string ModUnlock(const std::string& mod) { return mod; }
inline std::string UnlockBf(const std::string& mod) { return mod + "_unlockBf"; }
inline std::string UnlockBfTest1(const std::string& mod) { return mod + "_unlockBfTest1"; }
inline std::string UnlockBgMusic(const std::string& mod) { return mod + "_unlockBgMusic"; }
// Highest section number completed per side (0 = none).
inline std::string LastestDadSection(const std::string& mod) { return mod + "_lastestDadSection"; }
inline std::string LastestBfSection(const std::string& mod) { return mod + "_lastestBfSection"; }
// Highest running note number played per side.
inline std::string LastestDadNote(const std::string& mod) { return mod + "_lastestDadNote"; }
inline std::string LastestBfNote(const std::string& mod) { return mod + "_lastestBfNote"; }
// 1 once a prize draw was started for the mod.
inline std::string Reward(const std::string& mod) { return mod + "_reward"; }

// The stored audio offset, ms, held to -AUDIO_OFFSET_MS_LIMIT..AUDIO_OFFSET_MS_LIMIT.
int AudioOffsetMs(platform::Prefs& store);

// Every key of the schema for the current catalogue and skin counts, in schema order.
std::vector<std::string> SchemaKeys();

}  // namespace StoredKeys

// The stored keys the game has written, as a JSON object of key -> value (for the dump).
std::string StoredKeysJson(platform::Prefs& store);

}  // namespace hymnal
