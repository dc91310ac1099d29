// Static facades that forward to the current engine.
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"

#include <cstring>

namespace platform {

namespace Time {
double time() { return Engine::Current().time().time; }
float deltaTime() { return Engine::Current().time().inFixedStep ? Engine::Current().time().fixedDeltaTime
                                                                  : Engine::Current().time().deltaTime; }
double unscaledTime() { return Engine::Current().time().unscaledTime; }
float unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
double realtimeSinceStartup() { return Engine::Current().time().realtimeSinceStartup; }
double timeSinceLevelLoad() { return Engine::Current().time().time - Engine::Current().time().levelLoadTime; }
float fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
void SetFixedDeltaTime(float seconds) {
  if (seconds > 0.0f) Engine::Current().time().fixedDeltaTime = seconds;
}
float timeScale() { return Engine::Current().time().timeScale; }
void SetTimeScale(float scale) { Engine::Current().time().timeScale = scale < 0.0f ? 0.0f : scale; }
long long frameCount() { return Engine::Current().time().frameCount; }
}  // namespace Time

namespace Application {
int targetFrameRate() { return Engine::Current().time().targetFrameRate; }
void SetTargetFrameRate(int fps) { Engine::Current().time().targetFrameRate = fps; }
void SetSleepTimeout(bool mayNeverSleep) { Engine::Current().SetScreenSaverAllowed(!mayNeverSleep); }
void Quit() { Engine::Current().RequestQuit(); }
}  // namespace Application

namespace Input {
namespace {
int Index(Key key) { return static_cast<int>(key); }
}
bool GetKeyDown(Key key) { return Engine::Current().input().pressed[Index(key)]; }
bool GetKeyUp(Key key) { return Engine::Current().input().released[Index(key)]; }
bool GetKey(Key key) { return Engine::Current().input().down[Index(key)]; }
double KeyDownTimestamp(Key key) { return Engine::Current().input().pressTime[Index(key)]; }
bool GetPointerDown() { return Engine::Current().input().pointerPressed; }
bool GetPointerUp() { return Engine::Current().input().pointerReleased; }
bool GetPointer() { return Engine::Current().input().pointerDown; }
glm::vec2 PointerPosition() { return Engine::Current().input().pointerPosition; }
}  // namespace Input

namespace {
struct KeyNameEntry {
  Key key;
  const char* name;
};
constexpr KeyNameEntry KEY_NAMES[] = {
    {Key::A, "A"},         {Key::S, "S"},         {Key::W, "W"},           {Key::D, "D"},
    {Key::K, "K"},         {Key::L, "L"},         {Key::M, "M"},           {Key::X, "X"},
    {Key::P, "P"},         {Key::R, "R"},         {Key::Left, "LEFT"},     {Key::Right, "RIGHT"},
    {Key::Up, "UP"},       {Key::Down, "DOWN"},   {Key::Space, "SPACE"},   {Key::Escape, "ESCAPE"},
    {Key::Return, "RETURN"}, {Key::Backspace, "BACKSPACE"}, {Key::F11, "F11"},
};
}  // namespace

Key KeyFromName(const std::string& name) {
  for (const auto& e : KEY_NAMES)
    if (name == e.name) return e.key;
  return Key::None;
}

const char* KeyName(Key key) {
  for (const auto& e : KEY_NAMES)
    if (e.key == key) return e.name;
  return "NONE";
}

namespace SceneManager {
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
  return Engine::Current().LoadSceneAsync(name);
}
void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
std::string ActiveSceneName() { return Engine::Current().activeSceneName(); }
void UnloadUnusedAssets() { Engine::Current().resources().UnloadUnused(); }
}  // namespace SceneManager

}  // namespace platform
