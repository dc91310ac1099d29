/*
 * Holds the game's shared static state and the rules for choosing a mod. The MODS table is split
 * into parallel lists that share the mod id as index, and the Selected functions look up
 * SelectingModId in them. Next and Prev move that id and wrap it at the ends; the battle variants
 * repeat them until a player character is found. While an imported song is set, the character
 * lookups use mod 0 instead, but SelectedModKey does not.
 */
#include "config/game_config.h"

#include <nlohmann/json.hpp>

namespace hymnal {
namespace {

// One mod per row, so its entries land at the same index in every list built from the table.
// Inserting a row in the middle changes the ids of the mods after it.
struct ModRow {
  const char* modKey;
  const char* dadChar;
  const char* bfChar;
  bool bgMusic;
};

// The catalogue, by mod id.
constexpr ModRow MODS[] = {
    {"hollow hymn blue", "Prism3D_Blue", "BfPrism3D", true},
    {"hollow hymn green", "Prism3D_Green", "BfPrism3D", true},
    {"hollow hymn orange", "Prism3D_Orange", "BfPrism3D", true},
    {"hollow hymn purple", "Prism3D_Purple", "BfPrism3D", true},
    {"hollow hymn pink", "Prism3D_Pink", "BfPrism3D", true},
    {"hollow hymn yellow", "Prism3D_Yellow", "BfPrism3D", true},
    {"hollow hymn red", "Prism3D_Red", "BfPrism3D", true},
    {"hollow hymn prism", "Prism3D_Prism", "BfPrism3D", true},
    {"hollow hymn 2D blue", "Prism2D_Blue", "BfPrism3D", true},
    {"hollow hymn 2D green", "Prism2D_Green", "BfPrism3D", true},
    {"hollow hymn 2D orange", "Prism2D_Orange", "BfPrism3D", true},
    {"hollow hymn 2D purple", "Prism2D_Purple", "BfPrism3D", true},
    {"stray echo", "Prism2D_Blue_v1", "BfPrism2D", true},
};

// The member pointer picks the column, as in Column(&ModRow::dadChar). The strings are copied, so
// changing a list later leaves the table as it was for ResetToDefaults.
std::vector<std::string> Column(const char* ModRow::*field) {
  std::vector<std::string> out;
  for (const ModRow& m : MODS) out.emplace_back(m.*field);
  return out;
}

std::vector<bool> BgMusicColumn() {
  std::vector<bool> out;
  for (const ModRow& m : MODS) out.push_back(m.bgMusic);
  return out;
}

// Not indexed by mod id, although it also has 13 entries: the first is Prism3D_Green, while mod 0
// has Prism3D_Blue.
std::vector<std::string> CharToSwap() {
  return {"Prism3D_Green",  "Prism3D_Orange", "Prism3D_Purple", "Prism3D_Blue",  "Prism3D_Pink",
          "Prism3D_Yellow", "Prism3D_Red",    "Prism3D_Prism",  "Prism2D_Green", "Prism2D_Orange",
          "Prism2D_Purple", "Prism2D_Blue",   "BoxBf"};
}

// EntryOrEmpty returns a reference, so its fallback has to be an object that outlives the call.
const std::string EMPTY;

// With 13 entries, -1 and 13 both give the empty string, so an id out of range needs no check by
// the caller.
const std::string& EntryOrEmpty(const std::vector<std::string>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : EMPTY;
}

}  // namespace

std::vector<std::string> GameConfig::listSong = Column(&ModRow::modKey);
std::vector<std::string> GameConfig::listChar = Column(&ModRow::dadChar);
std::vector<std::string> GameConfig::listBfChar = Column(&ModRow::bfChar);
std::vector<bool> GameConfig::haveBgMusic = BgMusicColumn();
std::vector<std::string> GameConfig::listCharToSwap = CharToSwap();
std::vector<std::string> GameConfig::listCharx2, GameConfig::listCharx3, GameConfig::listCharx5,
    GameConfig::listCharx1d5, GameConfig::listCharx0d8, GameConfig::listCharx0d5, GameConfig::listCharx0d4;
std::vector<int> GameConfig::listPlayingDadSectionIdx, GameConfig::listPlayingBfSectionIdx;
std::vector<int> GameConfig::listNewSongs, GameConfig::listNewBg, GameConfig::listNewNotes,
    GameConfig::listNewEffects;
// The defaults from here on are repeated in ResetToDefaults; a change has to be made in both
// places.
int GameConfig::BgSkin = 7;
int GameConfig::NoteSkin = 44;
int GameConfig::EffectSkin = 35;
int GameConfig::verIdxMin = 0;
int GameConfig::verIdxMax = 12;
int GameConfig::songDefaultUnlock = 1;
int GameConfig::GachaToken = 0;
int GameConfig::SelectingModId = 0;
std::string GameConfig::SelectingImportedSong;
int GameConfig::SelectingImportedDifficulty = 1;
bool GameConfig::TurnOnBgMusic = false;
bool GameConfig::TurnOnBf = false;
bool GameConfig::EquiptOnGacha = false;
bool GameConfig::OnTest2 = false;
std::string GameConfig::LastScene;
bool GameConfig::BattlePause = false;

// Jumps to the other end instead of taking a remainder: with 13 mods, 13 and 20 both give 0, and
// -1 gives 12.
void GameConfig::UpdateSelectedMod() {
  if (SelectingModId >= ModCount()) SelectingModId = 0;
  if (SelectingModId < 0) SelectingModId = ModCount() - 1;
}

void GameConfig::Next() {
  SelectingImportedSong.clear();
  SelectingModId++;
  UpdateSelectedMod();
}

void GameConfig::Prev() {
  SelectingImportedSong.clear();
  SelectingModId--;
  UpdateSelectedMod();
}

void GameConfig::NextBattle() {
  // Bounded by the catalogue size, so a catalogue without any Bf side cannot loop forever.
  for (int step = 0; step < ModCount(); ++step) {
    // Next also clears the imported song, so SelectedBfChar below tests the newly selected mod and
    // not mod 0. If no mod has a player character, the full round ends on the mod it started from.
    Next();
    if (!SelectedBfChar().empty()) return;
  }
}

void GameConfig::PrevBattle() {
  for (int step = 0; step < ModCount(); ++step) {
    Prev();
    if (!SelectedBfChar().empty()) return;
  }
}

const std::string& GameConfig::SelectedModKey() { return EntryOrEmpty(listSong, SelectingModId); }
// A player's own song is sung by the default characters, the first mod's, whichever mod was
// chosen before it.
static int CharacterModId() { return GameConfig::SelectingImportedSong.empty() ? GameConfig::SelectingModId : 0; }

// The result refers to the list's own string, so copy it if it must survive a change to the list.
const std::string& GameConfig::SelectedDadChar() { return EntryOrEmpty(listChar, CharacterModId()); }
const std::string& GameConfig::SelectedBfChar() { return EntryOrEmpty(listBfChar, CharacterModId()); }

std::string GameConfig::ChartKey(const std::string& modKey) {
  // The longer name is tested first, because "hollow hymn 2D blue" contains "hollow hymn" too. A
  // key with neither, such as "stray echo", is returned unchanged.
  if (modKey.find("hollow hymn 2D") != std::string::npos) return "hollow hymn 2D";
  if (modKey.find("hollow hymn") != std::string::npos) return "hollow hymn";
  return modKey;
}

void GameConfig::ResetToDefaults() {
  listSong = Column(&ModRow::modKey);
  listChar = Column(&ModRow::dadChar);
  listBfChar = Column(&ModRow::bfChar);
  haveBgMusic = BgMusicColumn();
  listCharToSwap = CharToSwap();
  // The loop goes over pointers, so clear() empties the fields themselves and not copies.
  for (auto* list :
       {&listCharx2, &listCharx3, &listCharx5, &listCharx1d5, &listCharx0d8, &listCharx0d5, &listCharx0d4})
    list->clear();
  for (auto* list : {&listPlayingDadSectionIdx, &listPlayingBfSectionIdx, &listNewSongs, &listNewBg, &listNewNotes,
                     &listNewEffects})
    list->clear();
  BgSkin = 7;
  NoteSkin = 44;
  EffectSkin = 35;
  verIdxMin = 0;
  verIdxMax = 12;
  songDefaultUnlock = 1;
  GachaToken = 0;
  SelectingModId = 0;
  SelectingImportedSong.clear();
  SelectingImportedDifficulty = 1;
  TurnOnBgMusic = TurnOnBf = EquiptOnGacha = OnTest2 = BattlePause = false;
  LastScene.clear();
}

// ordered_json keeps the keys in the order they are added here, so two dumps can be compared line
// by line once formatted. A new field has to be added by hand.
std::string GameConfig::DumpJson() {
  nlohmann::ordered_json j;
  j["listSong"] = listSong;
  j["listChar"] = listChar;
  j["listBfChar"] = listBfChar;
  j["haveBgMusic"] = haveBgMusic;
  j["listCharToSwap"] = listCharToSwap;
  j["listCharx2"] = listCharx2;
  j["listCharx3"] = listCharx3;
  j["listCharx5"] = listCharx5;
  j["listCharx1d5"] = listCharx1d5;
  j["listCharx0d8"] = listCharx0d8;
  j["listCharx0d5"] = listCharx0d5;
  j["listCharx0d4"] = listCharx0d4;
  j["listPlayingDadSectionIdx"] = listPlayingDadSectionIdx;
  j["listPlayingBfSectionIdx"] = listPlayingBfSectionIdx;
  j["listNewSongs"] = listNewSongs;
  j["listNewBg"] = listNewBg;
  j["listNewNotes"] = listNewNotes;
  j["listNewEffects"] = listNewEffects;
  j["BgSkin"] = BgSkin;
  j["NoteSkin"] = NoteSkin;
  j["EffectSkin"] = EffectSkin;
  j["verIdxMin"] = verIdxMin;
  j["verIdxMax"] = verIdxMax;
  j["songDefaultUnlock"] = songDefaultUnlock;
  j["GachaToken"] = GachaToken;
  j["SelectingModId"] = SelectingModId;
  j["SelectingImportedSong"] = SelectingImportedSong;
  j["SelectingImportedDifficulty"] = SelectingImportedDifficulty;
  // Worked out from SelectingModId, not stored; it is empty when the id is out of range.
  j["selectedModKey"] = SelectedModKey();
  j["TurnOnBgMusic"] = TurnOnBgMusic;
  j["TurnOnBf"] = TurnOnBf;
  j["EquiptOnGacha"] = EquiptOnGacha;
  j["OnTest2"] = OnTest2;
  // An unset scene is written as null instead of an empty string.
  j["LastScene"] = LastScene.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(LastScene);
  j["BattlePause"] = BattlePause;
  return j.dump();
}

}  // namespace hymnal
