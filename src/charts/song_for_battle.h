#pragma once
// The battle's reading of a chart: the opponent's and the player's notes as two flat lists,
// each sorted by time, with times and lengths in the chart's own milliseconds.
#include "charts/note.h"

#include <string>
#include <vector>

namespace hymnal {

struct SongForBattle {
  std::vector<Note> dadNotes;  // the opponent's notes; time and length in ms
  std::vector<Note> bfNotes;   // the player's notes; time and length in ms
};

// How a chart reads for the battle, for chart authors: the title, then each list with its
// count and one line a note (time and length in ms, lane, character to swap to).
std::string SongForBattleReport(const SongForBattle& song, const std::string& title);
// {"dadNotes": [{"time":987.5, "direct":3, "length":250, "charToSwap":""}, ...], "bfNotes": [...]}
// with the numbers in ms as the shortest text that reads back as the same float.
std::string SongForBattleJson(const SongForBattle& song);

}  // namespace hymnal
