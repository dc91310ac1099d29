#pragma once
// What a battle records as it runs: each press with its time from its note's moment on the
// line and its song time, the counts of each judgement and of the misses, the combo, and the
// accuracy those counts give.
#include "battle/note_item.h"

#include <array>
#include <vector>

namespace hymnal {

struct JudgementCounts {
  std::array<int, 4> byLabel{};  // by EatType
  int misses = 0;

  int Judged() const { return byLabel[0] + byLabel[1] + byLabel[2] + byLabel[3] + misses; }
  int& operator[](EatType type) { return byLabel[static_cast<size_t>(type)]; }
  int operator[](EatType type) const { return byLabel[static_cast<size_t>(type)]; }
};

// The share of the best score over every note judged or missed, 0..1: SICK earns 1, GOOD 2/3,
// BAD 1/3, SHIT and a miss nothing. 1 before any note is judged: nothing is lost yet.
double Accuracy(const JudgementCounts& counts);

// The label a released hold earns by the time it was held against its chart length (both ms):
// at least 3/4 SICK, 1/2 GOOD, 1/4 BAD, less SHIT.
EatType HoldLabel(float heldMs, float durationMs);

struct BattlePress {
  double songMs = 0.0;    // the press on the song's clock, ms from the music start
  double offsetMs = 0.0;  // from the note's moment on the line, ms; late positive
  EatType label{};        // the judgement of the press itself
};

class BattleRecord {
 public:
  // A press that hit a note. `counted`: the note is done with the press (a short note); a hold
  // counts at its release instead.
  void AddPress(const BattlePress& press, bool counted);
  void AddHold(EatType label) { Count(label); }
  // A note that passed the line unhit, at its moment on the song's clock (ms).
  void AddMiss(double songMs);
  // Room for a battle of `notes` notes, so recording them allocates nothing while it runs.
  void Reserve(size_t notes);

  const std::vector<BattlePress>& presses() const { return presses_; }
  const std::vector<double>& missTimes() const { return missTimes_; }
  const JudgementCounts& counts() const { return counts_; }
  double accuracy() const { return Accuracy(counts_); }
  // Notes in a row without a miss or a SHIT, and the most of them in this battle.
  int combo() const { return combo_; }
  int maxCombo() const { return maxCombo_; }
  // The mean offset of every press, ms (late positive); 0 without presses.
  double MeanOffsetMs() const;

 private:
  void Count(EatType label);

  std::vector<BattlePress> presses_;
  std::vector<double> missTimes_;
  JudgementCounts counts_;
  int combo_ = 0;
  int maxCombo_ = 0;
};

}  // namespace hymnal
