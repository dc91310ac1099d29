// Song tracks from an arrangement: the sung voice track and the instrumental.
#pragma once

#include "arrangement.h"
#include "synth.h"

namespace assetgen {

// Every sung chart note from its time to its time + length (hold, or a beat for a tap);
// silence between notes.
Buffer RenderVoiceTrack(const Arrangement& arr);
// Chords, bass and drums of every bar in the arrangement's style.
Buffer RenderInstrumental(const Arrangement& arr);
// How long the voice sings a note, seconds: its hold, or at most 0.9 of a beat for a tap.
double SungSeconds(const Arrangement& arr, const ArrNote& n);

}  // namespace assetgen
