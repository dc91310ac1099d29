#include "battle/battle_rules.h"

#include "charts/note_skins.h"

#include <cmath>

namespace hymnal::BattleRules {
EatType Judge(double errorMs) {
  // A bound holds to a tenth of a microsecond, whatever the rounding of the clock that gave the time.
  const double e = std::fabs(errorMs) - 1e-4;
  if (e <= SICK_MS) return EatType::SICK;
  if (e <= GOOD_MS) return EatType::GOOD;
  if (e <= BAD_MS) return EatType::BAD;
  return EatType::SHIT;
}

float ShortNoteHealth(EatType type) {
  switch (type) {
    case EatType::SICK: return 0.2f;
    case EatType::GOOD: return 0.1f;
    case EatType::BAD: return -0.02f;
    case EatType::SHIT: return -HEALTH_MISS;
  }
  return 0.0f;
}

float HoldHealth(float heldMs, float durationMs) {
  if (heldMs >= 0.75f * durationMs) return 0.2f;
  if (heldMs >= 0.5f * durationMs) return 0.1f;
  if (heldMs >= 0.25f * durationMs) return -0.02f;
  return -HEALTH_MISS;
}

float ReceptorPressScale(int noteSkin) { return NoteSkins::BumpScale(noteSkin).value_or(RECEPTOR_PRESS_SCALE); }

}  // namespace hymnal::BattleRules
