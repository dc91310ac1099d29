// The musical arrangement of each song: sections of arrow notes with pitches, the chord of
// every bar and the instrument style. Charts, vocal tracks and instrumentals are all derived
// from it, so a tapped note sings exactly the pitch and time the chart gives.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

enum class Side { Dad, Bf };
enum class SectionKind { Empty, Dad, Bf, Mixed };
enum class Style { Hymn3D, Hymn2D, Echo };

struct ArrNote {
  double beat = 0;   // start, beats from the song start
  double beats = 1;  // written duration, beats
  int lane = 0;      // arrow lane 0 left, 1 down, 2 up, 3 right
  Side side = Side::Dad;
  int pitch = 60;        // MIDI note number
  bool sustain = false;  // written with a hold length (beats - a breath)
  bool hurt = false;     // "Hurt Note": shown in no reader, never sung
  std::string swapTo;    // character name the battle swaps to at this note, or ""
};

struct ArrSection {
  int bar = 0;   // first bar
  int bars = 1;  // bars covered
  SectionKind kind = SectionKind::Empty;
  std::vector<ArrNote> notes;
  std::vector<double> events;  // beats of event markers (lane -1)
};

struct Chord {
  int root = 57;  // MIDI root in the singers' reference octave (A3 = 57)
  bool minor = true;
};

struct Arrangement {
  std::string chartKey;  // resource name, "hollow hymn"
  std::string title;     // chart title the readers compare, "Hollow Hymn"
  double bpm = 120;
  int bars = 0;  // bars of music including the outro
  Style style = Style::Hymn3D;
  std::string dadVoice;  // character keys whose timbres sing each side
  std::string bfVoice;
  std::vector<ArrSection> sections;
  std::vector<Chord> chords;  // one per bar

  double BeatSeconds() const { return 60.0 / bpm; }
  double Seconds(double beat) const { return beat * 60.0 / bpm; }
  // Song length: the last bar plus a short outro, seconds.
  double LengthSeconds() const { return Seconds(bars * 4.0) + 2.5; }
};

// The three songs by chart key: "hollow hymn", "hollow hymn 2D", "stray echo".
const Arrangement& GetArrangement(const std::string& chartKey);
const std::vector<std::string>& SongKeys();

// A part of a hymn arrangement for one colour mod: its Dad sections moved next to each
// other after a one-bar lead-in (used by the crowd capture's per-mod chart and track).
struct Excerpt {
  std::string modKey;
  std::string chartKey;
  std::vector<int> sectionIndices;  // into the source arrangement's sections
};
std::vector<Excerpt> CaptureExcerpts();
// The excerpt as an arrangement of its own (title without the colour-cut rule).
Arrangement BuildExcerpt(const Excerpt& ex);

}  // namespace assetgen
