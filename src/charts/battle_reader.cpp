// The battle reader: the chart's notes as two flat, time-sorted lists in milliseconds, with
// the side rules and lane folding of the songs charted for other lane layouts.
#include "charts/song_for_battle.h"
#include "charts/song_reader.h"
#include "config/game_config.h"
#include "platform/util/float_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace hymnal {
namespace {

using platform::JsonNode;

// Applied note by note in Place: it decides the fold to four lanes and the side the note goes to.
enum class BattleRule { Standard, TugOWar, Inverted, FiveLanes, SevenLanes };
// Applied once to the finished lists, after every note has been placed and sorted.
enum class FinalAdjustment { None, ExchangeSides, OpponentToPlayer };

// Matches the title written inside the chart exactly, case and punctuation included; any other
// title gets Standard.
BattleRule RuleOf(const std::string& title) {
  if (title == "Tug-o-war") return BattleRule::TugOWar;
  for (const char* t :
       {"Worry", "falling-down", "mario que te cojo en el armario", "Fighting_Back Mario", "phantasm"})
    if (title == t) return BattleRule::Inverted;
  if (title == "triple-trouble" || title == "troublesome-festival") return BattleRule::FiveLanes;
  if (title == "Turn-The-Trolls-Off") return BattleRule::SevenLanes;
  return BattleRule::Standard;
}

// These titles are also Inverted in RuleOf, and the two steps combine. Inverted gives each note
// the side opposite to Standard, so ExchangeSides brings the notes back to their Standard sides.
// For "phantasm" the player ends with the notes Standard would give him, and the opponent with
// none.
FinalAdjustment AdjustmentOf(const std::string& title) {
  if (title == "Worry" || title == "Fighting_Back Mario") return FinalAdjustment::ExchangeSides;
  if (title == "phantasm") return FinalAdjustment::OpponentToPlayer;
  return FinalAdjustment::None;
}

// Lanes 4-7 and 12 up; the others (0-3, 8-11) are the low banks.
bool HighBank(int lane) { return (lane >= 4 && lane <= 7) || lane >= 12; }

enum class Side { Drop, Player, Opponent };

// Folds the lane into note.direct and picks the side. lane is the chart's lane, >= 0.
Side Place(BattleRule rule, int lane, bool mustHit, const std::string& tag, Note& note) {
  switch (rule) {
    // In a mustHit section the low banks are the player's: lane 9 becomes direct 1 for the player,
    // lane 5 direct 1 for the opponent. Without mustHit the sides change places.
    case BattleRule::Standard:
      note.direct = lane % 4;
      return (mustHit ? !HighBank(lane) : HighBank(lane)) ? Side::Player : Side::Opponent;
    case BattleRule::Inverted:
      note.direct = lane % 4;
      return (mustHit ? HighBank(lane) : !HighBank(lane)) ? Side::Player : Side::Opponent;
    // The note's tag alone picks the side; mustHit and the bank play no part.
    case BattleRule::TugOWar:
      note.direct = lane % 4;
      return tag == "Alt Animation" ? Side::Opponent : Side::Player;
    // Five lanes per side. The middle one is dropped and the two after it move down by one: lane 8
    // gives d = 3, so direct 2, and goes to the opponent in a mustHit section.
    case BattleRule::FiveLanes: {
      int d = lane % 5;
      if (d == 2) return Side::Drop;
      note.direct = d >= 3 ? d - 1 : d;
      return (mustHit ? lane <= 4 : lane >= 5) ? Side::Player : Side::Opponent;
    }
    case BattleRule::SevenLanes: {
      // Seven lanes share four directions, so different lanes can land on the same one. Lane 12 is
      // 12 % 7 = 5, which folds to direct 1.
      static constexpr std::array<int, 7> FOLD = {0, 2, 3, 2, 0, 1, 3};
      note.direct = FOLD[static_cast<size_t>(lane % 7)];
      return (mustHit ? lane <= 6 : lane >= 7) ? Side::Player : Side::Opponent;
    }
  }
  return Side::Drop;
}

bool IsSwapCharacter(const std::string& name) {
  const auto& names = GameConfig::listCharToSwap;
  return std::find(names.begin(), names.end(), name) != names.end();
}

void AppendFloat(std::string& out, float v) {
  if (!std::isfinite(v)) {  // JSON has no spelling for it
    out += "null";
    return;
  }
  char buffer[32];
  out.append(buffer, platform::FloatText::ToChars(buffer, buffer + sizeof buffer, v).ptr);
}

void AppendList(std::string& out, const std::vector<Note>& notes) {
  out += '[';
  for (size_t i = 0; i < notes.size(); ++i) {
    const Note& n = notes[i];
    if (i) out += ", ";
    out += "{\"time\":";
    AppendFloat(out, n.time);
    out += ", \"direct\":" + std::to_string(n.direct) + ", \"length\":";
    AppendFloat(out, n.length);
    // Dumping through the JSON library quotes and escapes the name; a note without a swap gets an
    // empty string.
    out += ", \"charToSwap\":" + nlohmann::json(n.charToSwap).dump() + "}";
  }
  out += ']';
}

void AppendSide(std::string& out, const char* side, const std::vector<Note>& notes) {
  out += std::string(side) + ": " + std::to_string(notes.size()) + (notes.size() == 1 ? " note\n" : " notes\n");
  for (const Note& n : notes) {
    out += "  ";
    AppendFloat(out, n.time);
    out += " ms  lane " + std::to_string(n.direct);
    // A zero or negative length is listed as a plain note, without a hold.
    if (n.length > 0.0f) {
      out += "  hold ";
      AppendFloat(out, n.length);
      out += " ms";
    }
    if (!n.charToSwap.empty()) out += "  swap to " + n.charToSwap;
    out += '\n';
  }
}

// Stable, so notes at the same time keep their chart order.
void SortByTime(std::vector<Note>& notes) {
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.time < b.time; });
}

}  // namespace

// Times and lengths are taken as the chart has them, with no change of unit. Each note is
// filtered, folded and given a side, then both lists are sorted and the title's final adjustment
// is made.
SongForBattle SongReader::ParseSongDataForBattle(const JsonNode& data) {
  SongForBattle result;
  const JsonNode song = data["song"];
  const std::string title = song["song"].AsString();
  const BattleRule rule = RuleOf(title);

  for (JsonNode section : song["notes"]) {
    const JsonNode entries = section["sectionNotes"];
    if (entries.Count() == 0) continue;
    const bool mustHit = section["mustHitSection"].AsBool();
    for (JsonNode n : entries) {
      // Negative lanes must be skipped before Place, where a negative remainder would index the
      // fold table out of range.
      const int lane = n[1].AsInt();
      if (lane < 0) continue;  // event markers
      const std::string tag = n[3].AsString();
      if (tag == "Hurt Note") continue;
      Note note;
      note.time = n[0].AsFloat();
      note.direct = lane % 4;
      note.length = n[2].AsFloat();
      // Only a tag found in the swap list is kept; other tags leave charToSwap empty.
      if (n[3].Exists() && IsSwapCharacter(tag)) note.charToSwap = tag;
      switch (Place(rule, lane, mustHit, tag, note)) {
        case Side::Player: result.bfNotes.push_back(std::move(note)); break;
        case Side::Opponent: result.dadNotes.push_back(std::move(note)); break;
        case Side::Drop: break;
      }
    }
  }

  SortByTime(result.dadNotes);
  SortByTime(result.bfNotes);
  // Whole lists change hands here, so the order just sorted holds without a second sort.
  switch (AdjustmentOf(title)) {
    case FinalAdjustment::ExchangeSides: std::swap(result.dadNotes, result.bfNotes); break;
    case FinalAdjustment::OpponentToPlayer:
      result.bfNotes = std::move(result.dadNotes);
      // A moved-from vector has no guaranteed content, so it is emptied explicitly.
      result.dadNotes.clear();
      break;
    case FinalAdjustment::None: break;
  }
  return result;
}

std::string SongForBattleReport(const SongForBattle& song, const std::string& title) {
  std::string out = (title.empty() ? std::string("(untitled)") : title) + " (battle reading)\n";
  AppendSide(out, "Dad", song.dadNotes);
  AppendSide(out, "Bf", song.bfNotes);
  return out;
}

std::string SongForBattleJson(const SongForBattle& song) {
  std::string out = "{\"dadNotes\": ";
  AppendList(out, song.dadNotes);
  out += ", \"bfNotes\": ";
  AppendList(out, song.bfNotes);
  out += "}\n";
  return out;
}

}  // namespace hymnal
