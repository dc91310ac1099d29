#include "battle/battle_rules.h"

#include "charts/note_skins.h"

namespace hymnal::BattleRules {
namespace {
float Conv(float design, float h) { return design / 1920.0f * h; }
}  // namespace

EatType Judge(float distance, float h) {
  if (distance <= Conv(60.0f, h)) return EatType::SICK;
  if (distance <= Conv(120.0f, h)) return EatType::GOOD;
  if (distance <= Conv(180.0f, h)) return EatType::BAD;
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
