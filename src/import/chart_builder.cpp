/*
 * Turns a song's onsets and pitch frames into a playable chart for one difficulty. BuildChart
 * drives the rest: onsets are snapped to the grid and given pitches, sections are shared between
 * the singers, and only then are notes thinned for the difficulty. The thinned line gets heights
 * from its pitch contour, and each side's notes are clipped and placed on lanes separately before
 * both are merged by time. Onsets and pitch frames have to be ascending in time, since the steps
 * search and compare them in order.
 */
#include "import/chart_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hymnal {
namespace {

// The readers hold times as floats; a gap kept this much wider stays wide enough after
// their rounding late in a long song; seconds.
constexpr double GAP_MARGIN = 0.0005;
// A note's pitch is read from this long after its onset (past the attack) for this long; s.
constexpr double PITCH_DELAY = 0.02;
// Counted from the onset, not from the end of PITCH_DELAY: frames from 20 to 150 ms after the
// onset are read.
constexpr double PITCH_SPAN = 0.15;
// Voiced frames within this many semitones count as the same held pitch; a glitch of up to
// this many frames does not end a hold.
constexpr float HOLD_SEMITONES = 1.0f;
constexpr int HOLD_GLITCH_FRAMES = 2;
// A hold shorter than this many beats once clipped is a tap.
constexpr double MIN_HOLD_BEATS = 0.5;

double RoundMicro(double seconds) { return std::round(seconds * 1e6) / 1e6; }

// Binary search, so frames must be sorted by time. Returns frames.size() when every frame is
// earlier, which leaves the callers' loops with nothing to do.
size_t FirstFrameAt(const std::vector<PitchFrame>& frames, double time) {
  return size_t(std::lower_bound(frames.begin(), frames.end(), time,
                                 [](const PitchFrame& f, double t) { return f.time < t; }) -
                frames.begin());
}

// Takes a copy because nth_element reorders it. Share 0.5 of four values picks index 2, the upper
// of the middle two; the min keeps a share of 1 inside the list.
float Percentile(std::vector<float> v, double share) {
  if (v.empty()) return 0.0f;
  size_t k = std::min(v.size() - 1, size_t(share * double(v.size())));
  std::nth_element(v.begin(), v.begin() + ptrdiff_t(k), v.end());
  return v[k];
}

}  // namespace

std::string_view DifficultyName(Difficulty d) {
  switch (d) {
    case Difficulty::Easy: return "easy";
    case Difficulty::Normal: return "normal";
    case Difficulty::Hard: return "hard";
  }
  return "hard";
}

std::vector<GridNote> SnapOnsets(const BeatGrid& grid, const std::vector<double>& onsets) {
  std::vector<GridNote> notes;
  for (double t : onsets) {
    GridPoint p = SnapToSixteenth(grid, t);
    if (p.index < 0) continue;
    // Comparing with the last note is enough because onsets ascend. When two onsets snap to one
    // sixteenth, the first keeps it.
    if (!notes.empty() && notes.back().index >= p.index) continue;
    notes.push_back({p.index, RoundMicro(p.time), 0.0f, 0.0});
  }
  return notes;
}

float NotePitch(const std::vector<PitchFrame>& frames, double from, double to) {
  std::vector<float> voiced;
  for (size_t i = FirstFrameAt(frames, from); i < frames.size() && frames[i].time < to; ++i)
    if (frames[i].midi > 0.0f) voiced.push_back(frames[i].midi);
  return Percentile(std::move(voiced), 0.5);
}

// Measures to the last frame that matched, so trailing misses add nothing. Unvoiced and off-pitch
// frames both count as misses; two in a row are bridged and the third ends the hold.
double HeldSeconds(const std::vector<PitchFrame>& frames, double from, float pitch) {
  if (pitch <= 0.0f) return 0.0;
  double lastGood = from;
  int misses = 0;
  for (size_t i = FirstFrameAt(frames, from); i < frames.size(); ++i) {
    const PitchFrame& f = frames[i];
    if (f.midi > 0.0f && std::fabs(f.midi - pitch) <= HOLD_SEMITONES) {
      lastGood = f.time;
      misses = 0;
    } else if (++misses > HOLD_GLITCH_FRAMES) {
      break;
    }
  }
  return lastGood - from;
}

void AddPitches(std::vector<GridNote>& notes, const std::vector<PitchFrame>& frames) {
  for (size_t i = 0; i < notes.size(); ++i) {
    double from = notes[i].time + PITCH_DELAY;
    double to = notes[i].time + PITCH_SPAN;
    if (i + 1 < notes.size()) to = std::min(to, notes[i + 1].time);
    // The next note may start before or just after the delay has passed; the window then still
    // spans 10 ms.
    notes[i].pitch = NotePitch(frames, from, std::max(to, from + 0.01));
    // HeldSeconds counts from the delayed start, so the delay is added back to measure from the
    // onset.
    notes[i].held = notes[i].pitch > 0.0f ? HeldSeconds(frames, from, notes[i].pitch) + PITCH_DELAY : 0.0;
  }
}

std::vector<bool> SingersByPhrase(const std::vector<GridNote>& notes, int sectionCount,
                                  const std::vector<double>& sectionEnds, double playerTimeLimit) {
  std::vector<bool> player(size_t(std::max(0, sectionCount)), false);
  int phrase = -1, inPhrase = 0, previousSection = -2, previousIndex = 0;
  for (const GridNote& n : notes) {
    int s = n.index / SECTION_SIXTEENTHS;
    if (s >= sectionCount) break;
    if (s != previousSection) {
      bool rest = n.index - previousIndex > PHRASE_REST_SIXTEENTHS;
      // Tested only at a section's first note, so a rest inside a section never splits it between
      // singers. With notes in sections 0 to 5 and no long rest, 0 to 3 form the opponent's phrase
      // and 4 and 5 the player's.
      if (phrase < 0 || s != previousSection + 1 || rest || inPhrase >= MAX_PHRASE_SECTIONS) {
        ++phrase;
        inPhrase = 0;
      }
      ++inPhrase;
      player[size_t(s)] = phrase % 2 == 1 && sectionEnds[size_t(s)] < playerTimeLimit;
      previousSection = s;
    }
    previousIndex = n.index;
  }
  return player;
}

bool KeptAt(Difficulty difficulty, int index) {
  switch (difficulty) {
    case Difficulty::Easy: return index % 4 == 0;
    case Difficulty::Normal: return index % 2 == 0;
    case Difficulty::Hard: return true;
  }
  return true;
}

std::vector<int> ContourHeights(const std::vector<float>& pitches, const std::vector<bool>& phraseStarts,
                                float low, float high) {
  std::vector<int> heights(pitches.size(), 1);
  int height = 1;
  float previous = 0.0f;
  for (size_t i = 0; i < pitches.size(); ++i) {
    float p = pitches[i];
    if (p > 0.0f) {
      if (i == 0 || phraseStarts[i] || previous <= 0.0f) {
        // Cuts the range into quarters: with low 60 and high 72, pitch 67 gives 2.33 and so height
        // 2. The clamp catches pitches outside the range, and high itself, which would give 4.
        height = high > low ? std::clamp(int((p - low) / (high - low) * 4.0f), 0, 3) : 1;
      } else {
        float d = p - previous;
        // Thresholds lie at half semitones because pitches are fractional: from 60, a move to 60.4
        // keeps the height, 64.3 climbs one and 64.6 climbs two.
        int step = std::fabs(d) < 0.5f ? 0 : std::fabs(d) < 4.5f ? 1 : 2;
        height = std::clamp(height + (d > 0 ? step : -step), 0, 3);
      }
      previous = p;
    }
    heights[i] = height;
  }
  return heights;
}

int LaneOfHeight(int height) {
  static constexpr int LANES[4] = {1, 0, 3, 2};
  return LANES[std::clamp(height, 0, 3)];
}

std::vector<int> PlaceLanes(const std::vector<double>& times, const std::vector<double>& lengths,
                            const std::vector<int>& heights) {
  std::vector<int> lanes(times.size(), -1);
  double lastEnd[4];
  // Minus infinity lets the first note on each lane pass the gap test at any time.
  std::fill(lastEnd, lastEnd + 4, -std::numeric_limits<double>::infinity());
  for (size_t i = 0; i < times.size(); ++i) {
    int h = heights[i];
    // Nearest heights come first, the higher one before the lower: a note wanting height 1 tries
    // 1, 2, 0, then 3.
    for (int offset : {0, 1, -1, 2, -2, 3, -3}) {
      int c = h + offset;
      if (c < 0 || c > 3) continue;
      int lane = LaneOfHeight(c);
      if (times[i] - lastEnd[lane] < MIN_SAME_LANE_GAP + GAP_MARGIN) continue;
      lanes[i] = lane;
      lastEnd[lane] = times[i] + lengths[i];
      break;
    }
  }
  return lanes;
}

BuiltChart BuildChart(const SongAnalysis& analysis, const BeatGrid& grid, Difficulty difficulty,
                      double playerTimeLimit) {
  BuiltChart chart;
  chart.bpm = grid.bpm;
  std::vector<GridNote> all = SnapOnsets(grid, analysis.onsets);
  AddPitches(all, analysis.pitch);

  int sectionCount = int((grid.beats.size() + 3) / 4);
  // Onsets past the last beat still get a section, which keeps the lookup in isPlayer within
  // playerSections.
  if (!all.empty()) sectionCount = std::max(sectionCount, all.back().index / SECTION_SIXTEENTHS + 1);
  std::vector<double> ends;
  for (int s = 0; s < sectionCount; ++s) {
    chart.sectionStarts.push_back(SixteenthTime(grid, s * SECTION_SIXTEENTHS));
    ends.push_back(SixteenthTime(grid, (s + 1) * SECTION_SIXTEENTHS));
  }
  // Turns are taken over every onset, so each difficulty gives the singers the same phrases.
  chart.playerSections = SingersByPhrase(all, sectionCount, ends, playerTimeLimit);

  std::vector<GridNote> kept;
  for (const GridNote& n : all)
    if (KeptAt(difficulty, n.index)) kept.push_back(n);
  auto isPlayer = [&](const GridNote& n) {
    return bool(chart.playerSections[size_t(n.index / SECTION_SIXTEENTHS)]);
  };

  // Phrases start where the singer changes or after a rest; the contour runs over both lines.
  std::vector<float> pitches, pitched;
  std::vector<bool> starts;
  for (size_t i = 0; i < kept.size(); ++i) {
    pitches.push_back(kept[i].pitch);
    if (kept[i].pitch > 0.0f) pitched.push_back(kept[i].pitch);
    starts.push_back(i == 0 || isPlayer(kept[i]) != isPlayer(kept[i - 1]) ||
                     kept[i].index - kept[i - 1].index > PHRASE_REST_SIXTEENTHS);
  }
  // The 10th and 90th percentiles keep a few stray pitches from stretching the range and
  // flattening the other phrase starts.
  std::vector<int> heights = ContourHeights(pitches, starts, Percentile(pitched, 0.1), Percentile(pitched, 0.9));

  // The lane gap holds within one side only, so each side is placed with its own lane state.
  for (bool side : {false, true}) {
    std::vector<size_t> mine;
    for (size_t i = 0; i < kept.size(); ++i)
      if (isPlayer(kept[i]) == side) mine.push_back(i);
    std::vector<double> times, lengths;
    std::vector<int> wanted;
    for (size_t k = 0; k < mine.size(); ++k) {
      const GridNote& n = kept[mine[k]];
      double beat = BeatLengthAt(grid, n.time);
      double length = 0.0;
      if (n.held >= HOLD_MIN_BEATS * beat) {
        // A hold ends a gap before the side's next note, so no lane is ever crowded by one.
        length = n.held;
        if (k + 1 < mine.size())
          length = std::min(length, kept[mine[k + 1]].time - n.time - MIN_SAME_LANE_GAP - 2 * GAP_MARGIN);
        // With a beat of 0.5 s and the side's next note 0.3 s later, the hold is clipped to 0.199
        // s, under the 0.25 s minimum, and becomes a tap. A negative length ends here too.
        if (length < MIN_HOLD_BEATS * beat) length = 0.0;
      }
      times.push_back(n.time);
      // Rounds down to whole milliseconds, so rounding cannot eat into the gap left before the
      // next note.
      lengths.push_back(length > 0.0 ? std::floor(length * 1000.0) / 1000.0 : 0.0);
      wanted.push_back(heights[mine[k]]);
    }
    std::vector<int> lanes = PlaceLanes(times, lengths, wanted);
    for (size_t k = 0; k < mine.size(); ++k)
      if (lanes[k] >= 0)
        chart.notes.push_back({times[k], lanes[k], lengths[k], side, kept[mine[k]].index / SECTION_SIXTEENTHS});
  }
  // The loop above appended all opponent notes before the player's, so the two runs still need
  // merging by time.
  std::sort(chart.notes.begin(), chart.notes.end(),
            [](const ChartNote& a, const ChartNote& b) { return a.time < b.time; });
  return chart;
}

}  // namespace hymnal
