#pragma once
// SDL's events turned into the engine's: keys and pad buttons to Keys, the mouse and one touch
// finger to the one pointer (window points to canvas pixels), window focus and minimising to
// pause and resume, closing to quit, a file dropped on the window to its path, typed text to
// its characters. Holds no SDL resources, so it runs on hand-made events (a drop's path stays
// the caller's to free).
#include "platform/input/input.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

union SDL_Event;

namespace platform {

// Physical key (an SDL_Scancode) -> Key; None for keys the game does not read.
Key KeyFromScancode(int scancode);
// Game controller button (an SDL_GameControllerButton) -> Key: the d-pad and the four face
// buttons are the four lanes, start is Space, back is Escape, the shoulders are K and L.
Key KeyFromControllerButton(int button);

// Where the canvas sits in the window.
struct WindowGeometry {
  glm::ivec2 windowSize{0};  // window coordinates (points), what mouse events use
  glm::ivec2 pixelSize{0};   // drawable pixels (larger than windowSize on high-DPI screens)
  float scale = 1.0f;        // canvas pixel -> drawable pixels
  glm::vec2 offset{0.0f};    // drawable pixels from the window's top-left to the canvas's
  glm::vec2 canvasSize{1080.0f, 1920.0f};
};

// A point in drawable pixels (top-left origin, y down) -> canvas pixels from the canvas
// centre, y up.
glm::vec2 PixelToCanvas(glm::vec2 pixel, const WindowGeometry& g);

// An event's time on the backend's clock from its stamp on SDL's millisecond counter (32 bits,
// wrapping), given both clocks read at one instant when it was taken off the queue
// (receiptTicks, receiptSeconds). Only the event's age is taken from SDL's counter, so the two
// clocks may run at slightly different rates. An event is never dated after its receipt.
double EventTime(uint32_t eventTicks, uint32_t receiptTicks, double receiptSeconds);

// Whether an event is a press or release the game answers (keys, pad buttons, the mouse's
// buttons, fingers touching or lifting, a dropped file, typed text, quitting), and so worth waking a sleeping
// frame loop for; moves and window events wait for the next paced frame.
bool WakesFrameLoop(const SDL_Event& e);

class SdlEventTranslator {
 public:
  // Appends the events `e` stands for (often none), stamped `when` (backend clock). Pointer
  // moves in a row collapse into the last one.
  void Translate(const SDL_Event& e, double when, const WindowGeometry& g, std::vector<InputEvent>& out);

  bool paused() const { return pauseSent_; }

 private:
  enum class Pointer { None, Mouse, Touch };
  void Emit(InputEventType type, glm::vec2 pixel, double when, const WindowGeometry& g,
            std::vector<InputEvent>& out);
  void UpdatePause(double when, std::vector<InputEvent>& out);

  Pointer owner_ = Pointer::None;  // the one pointer: the mouse's left button or a finger
  int64_t finger_ = 0;             // the finger that owns it
  bool minimized_ = false;
  bool focused_ = true;
  bool background_ = false;  // the system sent the app to the background
  bool pauseSent_ = false;
  bool quitSent_ = false;  // quit is raised once, however many ways the system asks
};

}  // namespace platform
