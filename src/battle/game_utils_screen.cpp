/*
 * Derives note speed and scaled lengths from the canvas height, which is read again on each call.
 */
#include "battle/game_utils_screen.h"

#include "platform/core/canvas_size.h"
#include "platform/engine/engine.h"

namespace hymnal::GameUtils {

float TimeToMove = 3.0f;

float GetScreeHeight() {
  if (!platform::Engine::HasCurrent()) return platform::CANVAS_MIN_HEIGHT;
  return platform::CanvasSizeFor(platform::Engine::Current().screenSize()).y;
}

// With H = 1920 and TimeToMove = 3 this is 3840 / 3000 = 1.28 pixels per millisecond.
float GetSpeedOnMilisecond() {
  const float h = GetScreeHeight();
  return (h + h) / (TimeToMove * 1000.0f);
}

float ConvertHeightWithCurrentScreen(float input) { return input / 1920.0f * GetScreeHeight(); }

}  // namespace hymnal::GameUtils
