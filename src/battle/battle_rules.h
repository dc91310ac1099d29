#pragma once
// The battle's scoring rules as plain functions of their inputs: the judgement of a press by
// the note's distance from the hit line, the health a judgement or a hold is worth, and the
// size of a pressed receptor.
#include "battle/note_item.h"

namespace hymnal::BattleRules {

// Health at the start of a battle and its cap.
inline constexpr float HEALTH_START = 5.0f;
inline constexpr float HEALTH_MAX = 10.0f;
// Health lost by a missed note and by a press judged SHIT or a hold held under a quarter.
inline constexpr float HEALTH_MISS = 0.05f;
// Health sums of 0.05 steps drift by float rounding (100 misses from 5 give -9.3e-7); within this of 0
// the battle goes on.
inline constexpr float HEALTH_TOLERANCE = 1e-4f;
// The opponent holds each pose at least this long; chart milliseconds.
inline constexpr float DAD_POSE_MIN_MS = 300.0f;
// The receptors are drawn and notes judged this many canvas pixels above the bottom of the travel, on
// every screen height (y = -(H - 95)).
inline constexpr float HIT_LINE_FROM_BOTTOM = 95.0f;

// By the distance from the hit line, canvas pixels, on a canvas of height h: up to
// conv(60) SICK, conv(120) GOOD, conv(180) BAD, beyond SHIT (conv scales 1920 to h).
EatType Judge(float distance, float h);
// Health for a short note hit with that judgement: +0.2, +0.1, -0.02, -0.05.
float ShortNoteHealth(EatType type);
// Health for a released hold, by the time held against the chart length (both ms):
// at least 3/4 +0.2, 1/2 +0.1, 1/4 -0.02, less -0.05.
float HoldHealth(float heldMs, float durationMs);
// A pressed receptor grows to this scale, or to its skin's bump scale for the larger skins.
inline constexpr float RECEPTOR_PRESS_SCALE = 1.2f;
float ReceptorPressScale(int noteSkin);

}  // namespace hymnal::BattleRules
