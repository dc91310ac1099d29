#pragma once
// The screen and speed functions of GameUtils: the height of the reference canvas (H) and the
// speed that turns chart milliseconds into canvas pixels. A note travels 2H in TimeToMove
// seconds, so every length converted from the 1920-high design stands for a fixed time:
// x design pixels are x * 0.78125 ms of travel on every screen.
namespace hymnal::GameUtils {

// Seconds a battle note needs for its whole travel; 3.
extern float TimeToMove;

// H for the current engine's screen: the height of its canvas (platform::CanvasSizeFor); 1920
// without an engine. Canvas pixels.
float GetScreeHeight();
// (H + H) / (TimeToMove * 1000): canvas pixels per millisecond.
float GetSpeedOnMilisecond();
// input / 1920 * H: a length designed for the 1920-high canvas, on the current canvas.
float ConvertHeightWithCurrentScreen(float input);

}  // namespace hymnal::GameUtils
