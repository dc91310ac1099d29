#include "battle/battle_rules.h"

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

float ArrowScale(int noteSkin) {
  switch (noteSkin) {
    case 4: case 12: case 13: case 21: return 1.4f;
    case 11: return 1.6f;
    case 20: case 24: return 1.3f;
    default: return 1.0f;
  }
}

float ReceptorPressScale(int noteSkin) {
  switch (noteSkin) {
    case 4: case 12: case 13: case 21: return 1.6f;
    case 20: case 24: return 1.5f;
    case 11: return 1.8f;
    default: return 1.2f;
  }
}

}  // namespace hymnal::BattleRules
