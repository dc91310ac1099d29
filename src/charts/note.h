#pragma once
// The chart note shared by every play mode, and the section structure of the Play scene.
#include <string>
#include <vector>

namespace hymnal {

struct Note {
  float time = 0.0f;       // start on the song's audio clock; seconds here (the battle reader: ms)
  int direct = 0;          // lane: 0 left, 1 down, 2 up, 3 right (4 for one song's added notes)
  float length = 0.0f;     // how long the note's audio plays, seconds
  std::string charToSwap;  // character to swap to; only the battle reader fills it
  int indexInSection = 0;  // running number on its side, from 1, across all its sections
};

using Section = std::vector<Note>;

struct Song {
  std::vector<Section> dadNotes;  // the opponent's rows, in song order
  std::vector<Section> bfNotes;   // the player character's rows
  int dadNoteCount = 0;
  int bfNoteCount = 0;
};

}  // namespace hymnal
