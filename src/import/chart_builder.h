#pragma once
// Builds an imported song's chart from its analysis: notes at the onsets snapped to the
// sixteenths of the beat grid, lanes that follow the pitch contour, the two singers taking
// turns by phrase in sections of four beats, holds where a pitch is held, and three
// difficulties by density. Each step is a pure function over plain lists.
#include "import/beat_grid.h"
#include "import/song_analysis.h"

#include <string_view>
#include <vector>

namespace hymnal {

enum class Difficulty { Easy, Normal, Hard };
inline constexpr Difficulty DIFFICULTIES[] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard};
std::string_view DifficultyName(Difficulty d);  // "easy", "normal", "hard"

// Two notes of one side on one lane are at least this far apart, from the end of the first
// (its hold included) to the start of the next; seconds.
inline constexpr double MIN_SAME_LANE_GAP = 0.1;
// Sixteenths in a section of four beats.
inline constexpr int SECTION_SIXTEENTHS = 16;
// A phrase ends where two onsets are more than this many sixteenths (two beats) apart, or
// after this many sections.
inline constexpr int PHRASE_REST_SIXTEENTHS = 8;
inline constexpr int MAX_PHRASE_SECTIONS = 4;
// A pitch held this many beats or longer becomes a hold.
inline constexpr double HOLD_MIN_BEATS = 1.0;

// One onset on the grid.
struct GridNote {
  int index = 0;       // sixteenth from the grid's first beat
  double time = 0.0;   // seconds
  float pitch = 0.0f;  // MIDI note number, 0 when unpitched
  double held = 0.0;   // how long that pitch holds from the onset, seconds
};

struct ChartNote {
  double time = 0.0;    // seconds
  int lane = 0;         // 0 left, 1 down, 2 up, 3 right
  double length = 0.0;  // hold, seconds; 0 for a tap
  bool player = false;  // the player character ("Bf") sings it, else the opponent ("Dad")
  int section = 0;      // the section of four beats that holds it, from the grid's first beat
};

struct BuiltChart {
  double bpm = 0.0;
  std::vector<ChartNote> notes;       // ascending by time
  std::vector<bool> playerSections;   // per section of four beats from the grid's first beat
  std::vector<double> sectionStarts;  // seconds, per section
};

// The onsets snapped to the nearest sixteenth, one note per sixteenth, ascending; onsets
// before the grid's first beat are dropped.
std::vector<GridNote> SnapOnsets(const BeatGrid& grid, const std::vector<double>& onsets);

// The pitch of a note: the median voiced pitch of the frames in [from, to); 0 when none is.
float NotePitch(const std::vector<PitchFrame>& frames, double from, double to);
// How long from `from` the line stays voiced within a semitone of pitch; seconds.
double HeldSeconds(const std::vector<PitchFrame>& frames, double from, float pitch);
// Fills each note's pitch (from just after its onset to the next note or 150 ms) and hold.
void AddPitches(std::vector<GridNote>& notes, const std::vector<PitchFrame>& frames);

// Who sings each section (true: the player), by phrase: a phrase is a run of sections with
// notes, broken by a rest longer than PHRASE_REST_SIXTEENTHS or after MAX_PHRASE_SECTIONS; the
// opponent sings the first and the sides take turns. Sections that end at or after
// playerTimeLimit seconds go to the opponent. sectionCount sections from index 0.
std::vector<bool> SingersByPhrase(const std::vector<GridNote>& notes, int sectionCount,
                                  const std::vector<double>& sectionEnds, double playerTimeLimit);

// Whether a sixteenth stays at a difficulty: hard keeps every one, normal the eighths, easy
// the beats.
bool KeptAt(Difficulty difficulty, int index);

// Heights 0 (lowest) to 3 of a line of pitches: a phrase starts at the height of its pitch
// within [low, high]; then each step up by up to four semitones climbs one height, a larger
// one two, repeated pitches keep the height, steps down descend; unpitched notes (0) keep it.
std::vector<int> ContourHeights(const std::vector<float>& pitches, const std::vector<bool>& phraseStarts,
                                float low, float high);
// The lane of a height: down, left, right, up from low to high, as the game's own charts sing.
int LaneOfHeight(int height);

// Places notes of one side in time order on their lanes, keeping MIN_SAME_LANE_GAP: a note
// whose lane is taken moves to the nearest free height, and is dropped when none is free.
// heights are the wanted heights; returns the lanes, -1 for a dropped note.
std::vector<int> PlaceLanes(const std::vector<double>& times, const std::vector<double>& lengths,
                            const std::vector<int>& heights);

// The whole chart at one difficulty.
BuiltChart BuildChart(const SongAnalysis& analysis, const BeatGrid& grid, Difficulty difficulty,
                      double playerTimeLimit);

}  // namespace hymnal
