#pragma once
// Keyboard, gamepad-button and pointer input, read once per frame from the backend.
#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class Key {
  None,
  A,
  S,
  W,
  D,
  K,
  L,
  M,
  X,
  P,
  R,
  Left,
  Right,
  Up,
  Down,
  Space,
  Escape,
  Return,
  Backspace,
  F11,
  Count
};

// Script and CLI names ("A", "LEFT", "SPACE", ...); None for an unknown name.
Key KeyFromName(const std::string& name);
const char* KeyName(Key key);

// Drop: a file dropped on the window (its path in `text`). Text: characters typed (UTF-8 in
// `text`), as the system composes them from the keys and the keyboard layout.
enum class InputEventType { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove, Pause, Resume, Quit, Drop, Text };

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  Key key = Key::None;
  glm::vec2 position{0.0f};  // canvas pixels, origin at the canvas centre, y up
  double timestamp = 0.0;    // seconds, on the real-time clock of the engine
  std::string text;          // Drop: the file's path; Text: the characters
};

struct InputState {
  bool down[static_cast<int>(Key::Count)] = {};
  bool pressed[static_cast<int>(Key::Count)] = {};   // went down this frame
  bool released[static_cast<int>(Key::Count)] = {};  // went up this frame
  double pressTime[static_cast<int>(Key::Count)] = {};
  double releaseTime[static_cast<int>(Key::Count)] = {};
  double pointerTime = 0.0;  // of the last pointer event, set before its handlers run
  bool pointerDown = false;
  bool pointerPressed = false;
  bool pointerReleased = false;
  glm::vec2 pointerPosition{0.0f};
  std::vector<std::string> droppedFiles;  // this frame, in the order they were dropped
  std::string typedText;                  // this frame, UTF-8
};

namespace Input {
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
bool GetKey(Key key);
// Real-time timestamp of the event that pressed key this frame (for latency measurement).
double KeyDownTimestamp(Key key);
double KeyUpTimestamp(Key key);
// Real-time timestamp of the pointer event being handled (or the last one handled this frame).
double PointerTimestamp();
bool GetPointerDown();
bool GetPointerUp();
bool GetPointer();
glm::vec2 PointerPosition();  // canvas pixels, centre origin, y up
// Paths of the files dropped on the window this frame.
const std::vector<std::string>& DroppedFiles();
// The characters typed this frame (UTF-8; keys such as Backspace and Enter are keys, not text).
const std::string& TypedText();
}  // namespace Input

// The keys of the four lanes: lane 0 is A or Left, 1 S or Down, 2 W or Up, 3 D or Right. A
// gamepad's face buttons and d-pad arrive as these keys.
inline constexpr int LANE_COUNT = 4;
inline constexpr std::array<std::array<Key, 2>, LANE_COUNT> LANE_KEYS = {
    {{Key::A, Key::Left}, {Key::S, Key::Down}, {Key::W, Key::Up}, {Key::D, Key::Right}}};

namespace Input {
// Either key of the lane went down (up) this frame; false for a lane outside 0..3.
inline bool GetLaneDown(int lane) {
  if (lane < 0 || lane >= LANE_COUNT) return false;
  const auto& keys = LANE_KEYS[static_cast<size_t>(lane)];
  return GetKeyDown(keys[0]) || GetKeyDown(keys[1]);
}
inline bool GetLaneUp(int lane) {
  if (lane < 0 || lane >= LANE_COUNT) return false;
  const auto& keys = LANE_KEYS[static_cast<size_t>(lane)];
  return GetKeyUp(keys[0]) || GetKeyUp(keys[1]);
}
}  // namespace Input

}  // namespace platform
