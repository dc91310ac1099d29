#pragma once
// The battle's reading of a chart: the opponent's and the player's notes as two flat lists,
// each sorted by time, with times and lengths in the chart's own milliseconds.
#include "charts/note.h"

#include <vector>

namespace hymnal {

struct SongForBattle {
  std::vector<Note> dadNotes;  // the opponent's notes; time and length in ms
  std::vector<Note> bfNotes;   // the player's notes; time and length in ms
};

}  // namespace hymnal
