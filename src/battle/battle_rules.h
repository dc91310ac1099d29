#pragma once
// The battle's scoring rules as plain functions of their inputs: the judgement of a press by
// its time from the note's moment on the hit line, the health a judgement or a hold is worth,
// and the size of a pressed receptor.
//
// The judgement bounds and the hittable and miss lines are design pixels of travel on the
// 1920-high canvas turned into times by the note speed there (1.28 px/ms), so every screen
// height judges alike.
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

inline constexpr double DESIGN_PX_PER_MS = 2.0 * 1920.0 / 3000.0;
// Up to 60 design pixels (46.875 ms) from the line SICK, 120 (93.75 ms) GOOD, 180 (140.625 ms)
// BAD, beyond SHIT.
inline constexpr double SICK_MS = 60.0 / DESIGN_PX_PER_MS;
inline constexpr double GOOD_MS = 120.0 / DESIGN_PX_PER_MS;
inline constexpr double BAD_MS = 180.0 / DESIGN_PX_PER_MS;
// A note is hittable from 215 design pixels (167.97 ms) before the line; a short note is
// missed 210 (164.06 ms) after it, a hold 105 (82.03 ms) after its tail has passed.
inline constexpr double HITTABLE_BEFORE_MS = 215.0 / DESIGN_PX_PER_MS;
inline constexpr double MISS_AFTER_MS = 210.0 / DESIGN_PX_PER_MS;
inline constexpr double HOLD_MISS_AFTER_TAIL_MS = 105.0 / DESIGN_PX_PER_MS;

// By the press's time from the note's moment on the line, ms, early or late alike.
EatType Judge(double errorMs);
// Health for a short note hit with that judgement: +0.2, +0.1, -0.02, -0.05.
float ShortNoteHealth(EatType type);
// Health for a released hold, by the time held against the chart length (both ms):
// at least 3/4 +0.2, 1/2 +0.1, 1/4 -0.02, less -0.05.
float HoldHealth(float heldMs, float durationMs);
// A pressed receptor grows to this scale, or to its skin's bump scale for the larger skins.
inline constexpr float RECEPTOR_PRESS_SCALE = 1.2f;
float ReceptorPressScale(int noteSkin);

}  // namespace hymnal::BattleRules
