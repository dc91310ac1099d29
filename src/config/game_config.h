#pragma once
// The game's process-wide record: the mod catalogue (parallel lists indexed by mod id 0..12),
// the skin counts, the range of mods a build offers, the selected mod, the flags one scene
// leaves for the next and the in-memory lists of prizes not yet looked at.
//
// Never instantiated: every field is static, receives its default when the process starts and
// lives until it ends; loading a scene resets nothing. The launch seeding (launch_seeding.h)
// overwrites some fields from the stored settings and creates the per-launch lists.
#include <string>
#include <vector>

namespace hymnal {

struct GameConfig {
  GameConfig() = delete;

  // ---- Mod catalogue, by mod id --------------------------------------------------------
  // The mod key: the mod's unlock key, the prefix of its stored keys, the name of its entry
  // in the selection scene and the suffix of its ad placements and analytics ids.
  static std::vector<std::string> listSong;
  static std::vector<std::string> listChar;    // opponent ("Dad") character keys
  static std::vector<std::string> listBfChar;  // player ("Bf") keys; "" = no Bf side
  static std::vector<bool> haveBgMusic;        // the mod has an instrumental track

  // Characters a battle chart note may ask to swap to.
  static std::vector<std::string> listCharToSwap;
  // Kept for the catalogue's shape; nothing reads them.
  static std::vector<std::string> listCharx2, listCharx3, listCharx5, listCharx1d5, listCharx0d8, listCharx0d5,
      listCharx0d4;

  // Per-launch lists (created by the launch seeding, in memory only).
  static std::vector<int> listPlayingDadSectionIdx;  // section the Play scene left, per mod
  static std::vector<int> listPlayingBfSectionIdx;
  static std::vector<int> listNewSongs;    // mod ids won this run and not yet looked at
  static std::vector<int> listNewBg;       // background indices
  static std::vector<int> listNewNotes;    // note skin indices
  static std::vector<int> listNewEffects;  // hit-effect indices

  // ---- Counts and ranges -----------------------------------------------------------------
  static int BgSkin;             // background skins, indices 0..6; 7 by default
  static int NoteSkin;           // note skins, indices 0..43; 44 by default
  static int EffectSkin;         // hit-effect skins, indices 0..34; 35 by default
  static int verIdxMin;          // first mod id this build offers; 0
  static int verIdxMax;          // last mod id this build offers (inclusive); 12
  static int songDefaultUnlock;  // mods from verIdxMin unlocked at every start; 1
  static int GachaToken;         // live token balance; 0 until the launch seeding reads it
  static int SelectingModId;     // 0 by default
  // An imported song to play instead of the selected mod: its folder under the data folder's
  // imported-songs folder, or "" for none. The Play and battle scenes read it when it is set;
  // SelectingModId then names the mod whose characters sing it. Stepping to another mod
  // (Next, Prev) clears it. "" by default.
  static std::string SelectingImportedSong;
  static int SelectingImportedDifficulty;  // its chart: 0 easy, 1 normal, 2 hard; 1 by default

  // ---- Flags and hand-over fields --------------------------------------------------------
  static bool TurnOnBgMusic;  // background music wanted
  static bool TurnOnBf;       // the Play scene was on the Bf side when it left
  static bool EquiptOnGacha;  // equip a gacha prize at once
  static bool OnTest2;        // the Play scene was last in the section mode
  // Last scene that finished opening ("SelectMod", "PlayScene", "BattleScene", "GachaScene");
  // empty until one has.
  static std::string LastScene;
  static bool BattlePause;

  // ---- Mod navigation (no unlock checks; they serve the developer keys) -----------------
  // Wraps SelectingModId: >= the mod count gives 0, negative gives the last mod.
  static void UpdateSelectedMod();
  static void Next();
  static void Prev();
  // Steps until the selected mod has a Bf side.
  static void NextBattle();
  static void PrevBattle();

  static int ModCount() { return static_cast<int>(listSong.size()); }
  // listSong[SelectingModId], or "" when the id is outside the catalogue.
  static const std::string& SelectedModKey();
  static const std::string& SelectedDadChar();
  static const std::string& SelectedBfChar();
  // The name of a mod's chart and audio resources: "hollow hymn 2D", "hollow hymn" or the key.
  static std::string ChartKey(const std::string& modKey);

  // Puts every field back to its value at process start (the per-launch lists empty,
  // LastScene unset). The game never calls it; tests and tools do.
  static void ResetToDefaults();
  // Every field as one JSON object (for the scene dump).
  static std::string DumpJson();
};

}  // namespace hymnal
