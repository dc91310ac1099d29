#pragma once
// Frame clock. Game time is scaled by timeScale; unscaled and real time are not.
// Headless, every frame advances game and real time by exactly 1 / targetFrameRate.
namespace platform {

struct TimeState {
  double time = 0.0;       // seconds of game time since start
  float deltaTime = 0.0f;  // seconds; clamped to maximumDeltaTime, times timeScale
  double unscaledTime = 0.0;
  float unscaledDeltaTime = 0.0f;
  double realtimeSinceStartup = 0.0;
  double levelLoadTime = 0.0;    // game time at which the active scene opened
  double fixedTime = 0.0;        // game time of the last fixed step
  float fixedDeltaTime = 0.02f;  // seconds per fixed step
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = 30;  // frames per second; <= 0 means as fast as possible
  long long frameCount = 0;
  bool inFixedStep = false;
};

// Static facade over the current world's clock.
namespace Time {
double time();
float deltaTime();
double unscaledTime();
float unscaledDeltaTime();
double realtimeSinceStartup();
double timeSinceLevelLoad();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float timeScale();
void SetTimeScale(float scale);
long long frameCount();
}  // namespace Time

}  // namespace platform
