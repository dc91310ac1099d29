// Static facades that forward to the current engine: application, input and scenes.
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"

namespace platform {

namespace Application {
int targetFrameRate() { return Engine::Current().time().targetFrameRate; }
void SetTargetFrameRate(int fps) { Engine::Current().time().targetFrameRate = fps; }
// The flag is inverted on the way: true means the screen must stay on, so it forbids the screen
// saver, and false allows it again.
void SetSleepTimeout(bool mayNeverSleep) { Engine::Current().SetScreenSaverAllowed(!mayNeverSleep); }
void Quit() { Engine::Current().RequestQuit(); }
}  // namespace Application

namespace Input {
namespace {
// The enumerator's own value is the slot in every per-key array used below, so those arrays need a
// slot for each Key that callers pass, and renumbering the enum moves the slots.
int Index(Key key) { return static_cast<int>(key); }
}  // namespace
bool GetKeyDown(Key key) { return Engine::Current().input().pressed[Index(key)]; }
bool GetKeyUp(Key key) { return Engine::Current().input().released[Index(key)]; }
bool GetKey(Key key) { return Engine::Current().input().down[Index(key)]; }
double KeyDownTimestamp(Key key) { return Engine::Current().input().pressTime[Index(key)]; }
double KeyUpTimestamp(Key key) { return Engine::Current().input().releaseTime[Index(key)]; }
double PointerTimestamp() { return Engine::Current().input().pointerTime; }
bool GetPointerDown() { return Engine::Current().input().pointerPressed; }
bool GetPointerUp() { return Engine::Current().input().pointerReleased; }
bool GetPointer() { return Engine::Current().input().pointerDown; }
glm::vec2 PointerPosition() { return Engine::Current().input().pointerPosition; }
// This and TypedText return references into the current engine's input state, not copies. A caller
// that wants the contents after that state changes must copy them.
const std::vector<std::string>& DroppedFiles() { return Engine::Current().input().droppedFiles; }
const std::string& TypedText() { return Engine::Current().input().typedText; }
}  // namespace Input

namespace SceneManager {
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
  return Engine::Current().LoadSceneAsync(name);
}
void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
// Returned by value, so the caller's string stays as it was when a later load changes the active
// scene.
std::string ActiveSceneName() { return Engine::Current().activeSceneName(); }
void UnloadUnusedAssets() { Engine::Current().resources().UnloadUnused(); }
}  // namespace SceneManager

}  // namespace platform
