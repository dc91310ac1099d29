/*
 * Tallies a battle: presses and misses are kept as lists, while the labels of short notes and
 * released holds go through Count, which moves counts and combo together.
 */
#include "battle/battle_record.h"

#include <algorithm>

namespace hymnal {

double Accuracy(const JudgementCounts& counts) {
  const int judged = counts.Judged();
  if (judged == 0) return 1.0;
  // Two SICK, one GOOD and one miss give 8 of 12 points, about 0.67.
  const double points = 3.0 * counts[EatType::SICK] + 2.0 * counts[EatType::GOOD] + counts[EatType::BAD];
  return points / (3.0 * judged);
}

EatType HoldLabel(float heldMs, float durationMs) {
  if (heldMs >= 0.75f * durationMs) return EatType::SICK;
  if (heldMs >= 0.5f * durationMs) return EatType::GOOD;
  if (heldMs >= 0.25f * durationMs) return EatType::BAD;
  return EatType::SHIT;
}

void BattleRecord::AddPress(const BattlePress& press, bool counted) {
  presses_.push_back(press);
  if (counted) Count(press.label);
}

void BattleRecord::Reserve(size_t notes) {
  presses_.reserve(notes);
  missTimes_.reserve(notes);
}

void BattleRecord::AddMiss(double songMs) {
  // Misses bypass Count, so the combo is reset here.
  missTimes_.push_back(songMs);
  ++counts_.misses;
  combo_ = 0;
}

void BattleRecord::Count(EatType label) {
  ++counts_[label];
  // SHIT breaks the combo though the note was hit.
  combo_ = label == EatType::SHIT ? 0 : combo_ + 1;
  maxCombo_ = std::max(maxCombo_, combo_);
}

double BattleRecord::MeanOffsetMs() const {
  if (presses_.empty()) return 0.0;
  double sum = 0.0;
  for (const BattlePress& p : presses_) sum += p.offsetMs;
  return sum / static_cast<double>(presses_.size());
}

}  // namespace hymnal
