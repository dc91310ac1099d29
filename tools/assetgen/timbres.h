// The singing voice of each character: the colour variants share a family sound and differ
// in vowel colour, brightness, vibrato and source; the flat (2D) figures sound like a chip.
#pragma once

#include <string>

#include "synth.h"

namespace assetgen {

Timbre TimbreOf(const std::string& character);
// Whether the character is a player figure (sings an octave above the opponents).
bool IsPlayerCharacter(const std::string& character);

}  // namespace assetgen
