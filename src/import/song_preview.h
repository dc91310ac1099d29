#pragma once
// The part of an imported song the mod selection previews, chosen as the catalogue's windows
// are: the busiest PREVIEW_BARS bars (most notes of both singers), starting on a bar line.
#include "import/chart_builder.h"

namespace hymnal {

// Bars in a preview; a bar is a section of four beats.
inline constexpr int PREVIEW_BARS = 8;

struct SongPreview {
  double start = 0.0;  // seconds into the song
  double end = 0.0;
};

// The PREVIEW_BARS sections of the chart that hold the most notes (the earliest of equals),
// from the first one's start to the start of the section after them, within 0..songSeconds.
// A chart of fewer sections, or one without notes, previews from its first section on.
SongPreview BusiestBars(const BuiltChart& chart, double songSeconds);
// The window of a song whose busiest bars are not known: the song's first PREVIEW_BARS bars.
SongPreview OpeningBars(double bpm, double songSeconds);

}  // namespace hymnal
