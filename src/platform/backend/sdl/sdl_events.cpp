/*
 * Turns SDL events into the game's input events, placed on the canvas and dated on the backend's
 * clock. The backend dates an event with EventTime and hands it to Translate with the current
 * window geometry; Translate appends what it yields to the caller's list. Keyboard and gamepad go
 * through two tables that give the same Key values. The translator remembers between calls which
 * pointer is down, why the game is paused and whether quit was sent, so events must reach it in
 * queue order. WakesFrameLoop uses the same tables, without that state, to decide which events cut
 * the frame's sleep short.
 */
#include "platform/backend/sdl/sdl_events.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

// Works on scancodes, which name physical positions, so A S W D stay in place on other keyboard
// layouts. A key missing here gives None, which Translate drops and WakesFrameLoop sleeps through.
Key KeyFromScancode(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_K: return Key::K;
    case SDL_SCANCODE_L: return Key::L;
    case SDL_SCANCODE_M: return Key::M;
    case SDL_SCANCODE_X: return Key::X;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_R: return Key::R;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    // Android's back button arrives as this scancode and so acts like Escape.
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_F11: return Key::F11;
    default: return Key::None;
  }
}

// Buttons become the same Key values as keyboard keys, and the resulting event carries nothing
// that tells the two apart.
Key KeyFromControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    // Face buttons by position: west, south, north, east, like the d-pad and like A S W D.
    case SDL_CONTROLLER_BUTTON_X: return Key::A;
    case SDL_CONTROLLER_BUTTON_A: return Key::S;
    case SDL_CONTROLLER_BUTTON_Y: return Key::W;
    case SDL_CONTROLLER_BUTTON_B: return Key::D;
    case SDL_CONTROLLER_BUTTON_START: return Key::Space;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::K;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::L;
    default: return Key::None;
  }
}

// Canvas coordinates have their origin at the centre and y pointing up, while pixels start at the
// top left with y down. With offset (100, 0), scale 2 and a 400x600 canvas, pixel (300, 200) is
// first (100, 100) and then (-100, 200). A scale that is not positive counts as 1, which avoids
// dividing by zero.
glm::vec2 PixelToCanvas(glm::vec2 pixel, const WindowGeometry& g) {
  const float scale = g.scale > 0.0f ? g.scale : 1.0f;
  const glm::vec2 c = (pixel - g.offset) / scale;
  return {c.x - g.canvasSize.x * 0.5f, g.canvasSize.y * 0.5f - c.y};
}

// Moves an SDL millisecond stamp onto the clock of receiptSeconds by subtracting the event's age.
// Stamp 1000 read at tick 1030 and 5.0 seconds gives 4.97. Across the wrap, 0xFFFFFFF0 read at
// 0x10 is still 32 ms old.
double EventTime(uint32_t eventTicks, uint32_t receiptTicks, double receiptSeconds) {
  // Unsigned difference: right across the counter's wrap. A stamp "from the future" (the
  // counter was read before the event was queued) is dated at its receipt.
  const uint32_t age = receiptTicks - eventTicks;
  // An age over half the counter's range is really a small negative one: stamp 1002 read at tick
  // 1000 gives 0xFFFFFFFE.
  if (age > 0x80000000u) return receiptSeconds;
  // No event is dated more than 60 seconds before its receipt.
  return receiptSeconds - std::min<uint32_t>(age, 60000) / 1000.0;
}

// Consecutive moves collapse into the newest one, with its position and time. Only the last event
// in the list is looked at, so a move before a press or release is kept and the order of events
// holds.
void SdlEventTranslator::Emit(InputEventType type, glm::vec2 pixel, double when, const WindowGeometry& g,
                              std::vector<InputEvent>& out) {
  InputEvent ev;
  ev.type = type;
  ev.position = PixelToCanvas(pixel, g);
  ev.timestamp = when;
  if (type == InputEventType::PointerMove && !out.empty() && out.back().type == InputEventType::PointerMove) {
    out.back() = ev;
    return;
  }
  out.push_back(ev);
}

// Three separate causes feed one pause, and only a change of the combined result is sent. Losing
// focus and then minimizing sends one Pause; restoring the window without focus sends nothing, and
// Resume follows once focus is back.
void SdlEventTranslator::UpdatePause(double when, std::vector<InputEvent>& out) {
  const bool pause = minimized_ || !focused_ || background_;
  if (pause == pauseSent_) return;
  pauseSent_ = pause;
  InputEvent ev;
  ev.type = pause ? InputEventType::Pause : InputEventType::Resume;
  ev.timestamp = when;
  out.push_back(ev);
}

// Repeats the filters of Translate so that ignored keys and buttons do not shorten the sleep.
// Motion is left out and waits for the next frame. With no pointer state here, a second finger
// still wakes the loop although Translate drops it.
bool WakesFrameLoop(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.repeat == 0 && KeyFromScancode(e.key.keysym.scancode) != Key::None;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: return KeyFromControllerButton(e.cbutton.button) != Key::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_DROPFILE:
    case SDL_TEXTINPUT:
    case SDL_QUIT: return true;
    default: return false;
  }
}

void SdlEventTranslator::Translate(const SDL_Event& e, double when, const WindowGeometry& g,
                                   std::vector<InputEvent>& out) {
  // Window points -> drawable pixels.
  const glm::vec2 toPixels = g.windowSize.x > 0 && g.windowSize.y > 0
                                 ? glm::vec2(g.pixelSize) / glm::vec2(g.windowSize)
                                 : glm::vec2(1.0f);
  auto key = [&](InputEventType type, Key k) {
    if (k == Key::None) return;
    InputEvent ev;
    ev.type = type;
    ev.key = k;
    ev.timestamp = when;
    out.push_back(ev);
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;  // held keys: one down edge only
      key(e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
          KeyFromScancode(e.key.keysym.scancode));
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      key(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
          KeyFromControllerButton(e.cbutton.button));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // A finger's copy as a mouse event is ignored: the finger itself is handled below.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      // Mouse positions come in window points: in a 540 point window with 1080 pixels across, x
      // 100 becomes 200.
      const glm::vec2 p = glm::vec2(float(e.button.x), float(e.button.y)) * toPixels;
      // A press while a finger owns the pointer is dropped, and so is its release, because the
      // owner is then not the mouse. This keeps each PointerUp matched to a PointerDown.
      if (e.type == SDL_MOUSEBUTTONDOWN && owner_ == Pointer::None) {
        owner_ = Pointer::Mouse;
        Emit(InputEventType::PointerDown, p, when, g, out);
      } else if (e.type == SDL_MOUSEBUTTONUP && owner_ == Pointer::Mouse) {
        owner_ = Pointer::None;
        Emit(InputEventType::PointerUp, p, when, g, out);
      }
      return;
    }
    case SDL_MOUSEMOTION:
      // Moves with no button held pass through as well; they are dropped only while a finger owns
      // the pointer, which would otherwise jump between the two.
      if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Pointer::Touch) return;
      Emit(InputEventType::PointerMove, glm::vec2(float(e.motion.x), float(e.motion.y)) * toPixels, when, g, out);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      const glm::vec2 p = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(g.pixelSize);
      if (e.type == SDL_FINGERDOWN) {
        if (owner_ != Pointer::None) return;  // one pointer: later fingers wait their turn
        owner_ = Pointer::Touch;
        finger_ = e.tfinger.fingerId;
        Emit(InputEventType::PointerDown, p, when, g, out);
      } else if (owner_ == Pointer::Touch && e.tfinger.fingerId == finger_) {
        // Only the finger that took the pointer gets here, so lifting another one does not end the
        // press. A finger that landed while the pointer was taken stays ignored until it is lifted
        // and put down again.
        if (e.type == SDL_FINGERUP) owner_ = Pointer::None;
        Emit(e.type == SDL_FINGERUP ? InputEventType::PointerUp : InputEventType::PointerMove, p, when, g, out);
      }
      return;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        // Other window events, such as moves and resizes, leave the pause flags alone.
        default: return;
      }
      UpdatePause(when, out);
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      // Either notice of the pair sets the flag; the second changes nothing, since UpdatePause
      // sends only on a change.
      background_ = true;
      UpdatePause(when, out);
      return;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      UpdatePause(when, out);
      return;
    case SDL_DROPFILE:
      // The path is SDL's until the backend frees it; the event keeps a copy.
      if (e.drop.file && *e.drop.file) {
        InputEvent ev;
        ev.type = InputEventType::Drop;
        ev.timestamp = when;
        ev.text = e.drop.file;
        out.push_back(std::move(ev));
      }
      return;
    case SDL_TEXTINPUT:
      if (e.text.text[0] != '\0') {
        InputEvent ev;
        ev.type = InputEventType::Text;
        ev.timestamp = when;
        // The length is bounded by the size of SDL's fixed array, so the copy cannot run past it
        // even without a terminator.
        ev.text.assign(e.text.text, strnlen(e.text.text, sizeof(e.text.text)));
        out.push_back(std::move(ev));
      }
      return;
    case SDL_QUIT:
    case SDL_APP_TERMINATING: {
      // Closing and terminating can both be reported; the game gets a single Quit, as nothing here
      // clears the flag.
      if (quitSent_) return;
      quitSent_ = true;
      InputEvent ev;
      ev.type = InputEventType::Quit;
      ev.timestamp = when;
      out.push_back(ev);
      return;
    }
    // SDL_DROPTEXT ends here too: it yields no event, and the backend still frees its string.
    default: return;
  }
}

}  // namespace platform
