// Sizes of the note skin art, shared with the checks.
#pragma once

#include <cairo.h>

#include "art.h"

namespace assetgen {

constexpr int NOTE_FRAME = 160;     // pixels, square frame of an arrow
constexpr double NOTE_RADIUS = 68;  // pixels, half the arrow's extent on screen
constexpr double TAIL_WIDTH = 48;   // pixels on screen
constexpr int TAIL_HEIGHT = 128;    // pixels; the game stretches it along the hold

// The rest scale the game applies to a skin's arrows (1, 1.3, 1.4 or 1.6).
double NoteSkinScale(int skin);

// The outline of arrow shape `shape` (a skin's shape is skin % 11) pointing up in a unit box
// (-1..1), as the current path; the disc (4) and the key (9) carry their arrow as a glyph.
void NoteShapePath(cairo_t* cr, int shape);
// Direction of a lane's arrow, degrees clockwise from up.
double NoteLaneAngle(int lane);
// The colour a player tells skin `skin`'s arrows of `lane` by: the body, or the neon line of
// the dark-bodied skins.
Rgba NoteLaneColour(int skin, int lane);

}  // namespace assetgen
