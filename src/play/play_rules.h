#pragma once
// The Play scene's small rules as pure functions: the note-progress figure, lane names, the
// battle-button rule, row delays and where the arrows of a row stand.
#include <glm/glm.hpp>

#include <string>

namespace hymnal::PlayRules {

// (bfNote + dadNote) x 100 / (dadCount + bfCount) with two decimals and "%"; "0.00%" for a
// chart without notes.
std::string NoteProgressText(int dadNote, int bfNote, int dadCount, int bfCount);

// Lane word of the voice samples: 1 "down", 2 "up", 3 "right", anything else "left".
const char* LaneName(int direct);
// The lane a voice pad direction sings: 1, 2, 3 as given, anything else 0 (left).
int VoiceLane(int direct);

// The Battle button is shown exactly when Bf is unlocked, the mod has a Bf key and the
// background music is unlocked.
bool BattleUnlocked(int unlockBf, const std::string& bfKey, int unlockBgMusic);
// What the hidden Battle button waits for, in the player's words; empty when it is shown.
std::string BattleHint(int unlockBf, const std::string& bfKey, int unlockBgMusic);

// Seconds before the next row after a finished one: the last note's length, at least 0.5 s.
float RowChangeDelay(float lastNoteLength);

}  // namespace hymnal::PlayRules
