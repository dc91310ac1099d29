/*
 * Checks the steps that turn an analysed song into a chart: onsets snap to sixteenths, a
 * difficulty thins them, pitch gives each note a height, heights become lanes, and phrases decide
 * who sings each section. The first tests take one step each with hand-made numbers; a later one
 * runs BuildChart on a synthetic song for every difficulty and reads the written text back. Times
 * are in seconds, and at the 120 bpm used here a sixteenth lasts 0.125 s.
 */
#include "import/chart_builder.h"

#include "import/chart_writer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hymnal {
namespace {

TEST(ChartBuilder, OneNoteASixteenthInTimeOrder) {
  BeatGrid grid = SteadyGrid(0.5, 0.0, 0, 10.0);
  // -0.3 falls before sixteenth 0 and is dropped. 0.01 and 0.02 both snap to 0 and give one note,
  // 0.13 gives 1, 0.5 and 0.51 share 4, and 2.0 gives 16.
  std::vector<GridNote> notes = SnapOnsets(grid, {-0.3, 0.01, 0.02, 0.13, 0.5, 0.51, 2.0});
  std::vector<int> indices;
  for (const GridNote& n : notes) indices.push_back(n.index);
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 4, 16}));
}

TEST(ChartBuilder, DifficultiesKeepBeatsEighthsOrEverything) {
  struct Case {
    Difficulty d;
    std::vector<bool> kept;  // sixteenths 0..7
  };
  // Easy keeps each fourth sixteenth, which is a beat, and Normal each second, which is an eighth.
  const Case cases[] = {
      {Difficulty::Easy, {true, false, false, false, true, false, false, false}},
      {Difficulty::Normal, {true, false, true, false, true, false, true, false}},
      {Difficulty::Hard, {true, true, true, true, true, true, true, true}},
  };
  for (const Case& c : cases)
    for (int i = 0; i < 8; ++i) EXPECT_EQ(KeptAt(c.d, i), c.kept[size_t(i)]) << DifficultyName(c.d) << " " << i;
}

TEST(ChartBuilder, LanesFollowThePitchContour) {
  struct Case {
    const char* what;
    std::vector<float> pitches;
    std::vector<bool> starts;
    std::vector<int> heights;
  };
  // A phrase start takes its height from where its pitch lies between 57 and 69: 57 gives 0, 60
  // gives 1, 64 gives 2, 69 gives 3. Later notes move from the height before: two semitones are
  // one step, seven are two, 0.3 is none, and the result stays within 0 to 3. A pitch of 0 means
  // unpitched; the next note is compared with the last real pitch, so 60, 0, 62 climbs one step.
  const Case cases[] = {
      {"a rising line climbs", {57, 59, 60, 62}, {true, false, false, false}, {0, 1, 2, 3}},
      {"repeats keep the height", {64, 64, 64.3f, 62}, {true, false, false, false}, {2, 2, 2, 1}},
      {"a leap climbs two", {57, 64, 57}, {true, false, false}, {0, 2, 0}},
      {"the top holds", {60, 62, 64, 65, 67}, {true, false, false, false, false}, {1, 2, 3, 3, 3}},
      {"unpitched keeps", {60, 0, 62}, {true, false, false}, {1, 1, 2}},
      {"a phrase restarts from its pitch", {57, 59, 69, 67}, {true, false, true, false}, {0, 1, 3, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(ContourHeights(c.pitches, c.starts, 57, 69), c.heights) << c.what;
  EXPECT_EQ(LaneOfHeight(0), 1);  // down, left, right, up from low to high
  EXPECT_EQ(LaneOfHeight(1), 0);
  EXPECT_EQ(LaneOfHeight(2), 3);
  EXPECT_EQ(LaneOfHeight(3), 2);
}

TEST(ChartBuilder, NoSameLaneNotesCloserThanTheGap) {
  struct Case {
    const char* what;
    std::vector<double> times, lengths;
    std::vector<int> heights, lanes;
  };
  // Heights 0 to 3 are lanes 1, 0, 3, 2. In the second case height 1 is busy, so the note at 0.04
  // goes up to height 2, lane 3; at 0.08 both are busy and it goes down to height 0, lane 1. A
  // hold counts from its end: 0.5 s long, it still blocks lane 1 at 0.5 but not at 0.65. With no
  // lane free the result is -1.
  const Case cases[] = {
      {"far enough apart", {0.0, 0.2, 0.4}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
      {"too close moves to the nearest free height", {0.0, 0.04, 0.08}, {0, 0, 0}, {1, 1, 1}, {0, 3, 1}},
      {"at the top moves down", {0.0, 0.06}, {0, 0, 0}, {3, 3}, {2, 3}},
      {"a hold keeps its lane", {0.0, 0.5, 0.65}, {0.5, 0, 0}, {0, 0, 0}, {1, 0, 1}},
      {"all four taken drops", {0.0, 0.01, 0.02, 0.03, 0.04}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 0, 3, 2, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceLanes(c.times, c.lengths, c.heights), c.lanes) << c.what;
}

// Puts sixteenth i at i * 0.125 s, so 16 indices fill one of the two-second sections used below.
std::vector<GridNote> NotesAt(std::initializer_list<int> indices) {
  std::vector<GridNote> notes;
  for (int i : indices) notes.push_back({i, i * 0.125, 60.0f, 0.0});
  return notes;
}

TEST(ChartBuilder, SingersTakeTurnsByPhrase) {
  std::vector<double> ends;
  for (int s = 0; s < 12; ++s) ends.push_back((s + 1) * 2.0);
  struct Case {
    const char* what;
    std::vector<GridNote> notes;
    double limit;
    std::vector<bool> player;
  };
  // The opponent starts and the turn passes at each phrase end. In the second case the rest from
  // 20 to 36 is four beats and ends the phrase, while 8 to 16 is exactly two and does not. In the
  // third no rest is long enough, so the turn passes after four sections. In the fourth, index 144
  // lies in section 9, which would be the player's turn, but it is past 9 s and stays with the
  // opponent.
  const Case cases[] = {
      {"an empty section ends a phrase",
       NotesAt({0, 8, 16, 24, 48, 56}),
       600,
       {false, false, false, true, false, false, false, false, false, false, false, false}},
      {"a rest of more than two beats ends one",
       NotesAt({0, 8, 16, 20, 36, 40}),
       600,
       {false, false, true, false, false, false, false, false, false, false, false, false}},
      {"four sections at most",
       NotesAt({0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88}),
       600,
       {false, false, false, false, true, true, false, false, false, false, false, false}},
      {"the player sings nothing past the limit",
       NotesAt({0, 48, 96, 144}),
       9.0,
       {false, false, false, true, false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(SingersByPhrase(c.notes, 12, ends, c.limit), c.player) << c.what;
}

TEST(ChartBuilder, PitchAndHoldOfANote) {
  std::vector<PitchFrame> frames;
  for (int i = 0; i < 200; ++i) {
    double t = i * 0.01;
    // 60.2 until 0.3 s, silence until 0.4 s, then 64 until 1.5 s with one stray frame at 0.9 s.
    float midi = t < 0.3 ? 60.2f : t < 0.4 ? 0.0f : t < 1.5 ? (i == 90 ? 75.0f : 64.0f) : 0.0f;
    frames.push_back({t, midi});
  }
  EXPECT_NEAR(NotePitch(frames, 0.02, 0.15), 60.2f, 1e-4);
  EXPECT_EQ(NotePitch(frames, 0.31, 0.39), 0.0f);
  // The hold runs to the last frame that still has the pitch: 0.29 - 0.02 is 0.27, and below 1.49
  // - 0.42 is 1.07.
  EXPECT_NEAR(HeldSeconds(frames, 0.02, 60.2f), 0.27, 1e-9);
  EXPECT_NEAR(HeldSeconds(frames, 0.42, 64.0f), 1.07, 1e-9) << "one odd frame does not end a hold";
}

// A line at 120 bpm: bars of three quarter notes, the last held for two beats, and bars of
// eight sixteenths, each note sung 0.1 s.
SongAnalysis SyntheticSong() {
  SongAnalysis a;
  a.duration = 40.0;
  // Slightly off the 120 bpm that the beats and onsets follow.
  a.tempo = 118;
  for (double t = 0.0; t < 40.0; t += 0.5) a.beats.push_back(t);
  std::vector<std::pair<double, double>> sung;  // onset, seconds
  for (int bar = 0; bar < 18; ++bar) {
    double t0 = 1.0 + bar * 2.0;
    if (bar % 2 == 0) {
      // The third note starts 1 s into the bar and stops 0.05 s before the next bar, so a short
      // silence ends the hold.
      for (int k = 0; k < 3; ++k) sung.push_back({t0 + k * 0.5, k == 2 ? 0.95 : 0.1});
    } else {
      for (int k = 0; k < 8; ++k) sung.push_back({t0 + k * 0.125, 0.1});
    }
  }
  const float line[] = {57, 59, 60, 62, 64, 62, 60, 59};
  a.frameSeconds = 0.01;
  for (int i = 0; i < 4000; ++i) a.pitch.push_back({i * 0.01, 0.0f});
  for (size_t k = 0; k < sung.size(); ++k) {
    a.onsets.push_back(sung[k].first);
    for (PitchFrame& f : a.pitch)
      if (f.time >= sung[k].first && f.time < sung[k].first + sung[k].second) f.midi = line[k % 8];
  }
  return a;
}

TEST(ChartBuilder, EveryDifficultyReadsBackInBothReaders) {
  SongAnalysis a = SyntheticSong();
  auto grid = FindBeatGrid(a.beats, a.onsets, 0.0, a.duration);
  ASSERT_TRUE(grid);
  // Starting at 0 also requires the first difficulty to have at least one note.
  size_t previous = 0;
  for (Difficulty d : DIFFICULTIES) {
    SCOPED_TRACE(std::string(DifficultyName(d)));
    BuiltChart chart = BuildChart(a, *grid, d, 598.973);
    EXPECT_GT(chart.notes.size(), previous) << "each difficulty is denser than the one before";
    previous = chart.notes.size();
    EXPECT_EQ(CheckChartText(ChartText(chart, "Hollow Hymn"), chart), "");
    bool player = false, opponent = false, held = false;
    for (const ChartNote& n : chart.notes) {
      (n.player ? player : opponent) = true;
      held = held || n.length > 0.5;
      // A section belongs to one singer, so every note in it must agree with the section's flag.
      EXPECT_EQ(chart.playerSections[size_t(n.section)], n.player);
    }
    EXPECT_TRUE(player && opponent);
    EXPECT_TRUE(held);
  }
  // After the loop previous holds the count of the last difficulty, Hard, so no onset was merged
  // with another or dropped for want of a lane.
  EXPECT_EQ(previous, a.onsets.size()) << "hard keeps every onset";
}

TEST(ChartBuilder, ATitleWithARuleOfItsOwnIsNotCarried) {
  // Hollow Hymn is cut by colour in the song reader, so an imported song of that name gets a
  // suffix; a title without a rule stays as it is.
  EXPECT_EQ(ChartTitle("Hollow Hymn"), "Hollow Hymn (imported)");
  EXPECT_EQ(ChartTitle("Tug-o-war"), "Tug-o-war (imported)");
  EXPECT_EQ(ChartTitle("My Song"), "My Song");
}

}  // namespace
}  // namespace hymnal
