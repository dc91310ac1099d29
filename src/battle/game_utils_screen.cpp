#include "battle/game_utils_screen.h"

#include "platform/engine/engine.h"

namespace hymnal::GameUtils {

float TimeToMove = 3.0f;

float ScreenHeightFor(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return 1920.0f;
  const float width = static_cast<float>(screenWidth);
  const float height = static_cast<float>(screenHeight);
  if (height / width > 1.7777778f) return 1080.0f / width * height;
  return 1920.0f;
}

float GetScreeHeight() {
  if (!platform::Engine::HasCurrent()) return 1920.0f;
  glm::ivec2 screen = platform::Engine::Current().screenSize();
  return ScreenHeightFor(screen.x, screen.y);
}

float GetSpeedOnMilisecond() {
  const float h = GetScreeHeight();
  return (h + h) / (TimeToMove * 1000.0f);
}

float ConvertHeightWithCurrentScreen(float input) { return input / 1920.0f * GetScreeHeight(); }

}  // namespace hymnal::GameUtils
