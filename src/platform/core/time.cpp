// The clock facade over the current world.
#include "platform/core/time.h"

#include "platform/core/world.h"

namespace platform {

namespace Time {
double time() { return World::Current().time().time; }
// During a fixed step this gives the step length instead of the frame's delta, so the same
// movement code works in both phases.
float deltaTime() {
  const TimeState& t = World::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
double unscaledTime() { return World::Current().time().unscaledTime; }
float unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
double realtimeSinceStartup() { return World::Current().time().realtimeSinceStartup; }
// Both terms are game time, so this count slows with timeScale and stands still while the scale is
// 0.
double timeSinceLevelLoad() { return World::Current().time().time - World::Current().time().levelLoadTime; }
float fixedDeltaTime() { return World::Current().time().fixedDeltaTime; }
void SetFixedDeltaTime(float seconds) {
  // Zero and negative lengths are ignored and the previous step stays, whereas a negative
  // timeScale is stored as 0.
  if (seconds > 0.0f) World::Current().time().fixedDeltaTime = seconds;
}
float timeScale() { return World::Current().time().timeScale; }
void SetTimeScale(float scale) { World::Current().time().timeScale = scale < 0.0f ? 0.0f : scale; }
long long frameCount() { return World::Current().time().frameCount; }
}  // namespace Time

}  // namespace platform
