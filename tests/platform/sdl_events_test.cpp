// SDL events into engine events: key maps, window points to canvas pixels, the one pointer
// shared by mouse and touch, pause and quit, event dating. Hand-made events, no window.
#include "platform/backend/sdl/sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// A 540 x 960 window of 1080 x 1920 pixels showing the reference canvas edge to edge.
WindowGeometry HighDpi() {
  // Each window point is two pixels and each pixel one canvas unit, so point (x, y) lands at
  // canvas (2x - 540, 960 - 2y). The pointer tests below take their expected positions from this.
  WindowGeometry g;
  g.windowSize = {540, 960};
  g.pixelSize = {1080, 1920};
  g.scale = 1.0f;
  g.offset = {0, 0};
  g.canvasSize = {1080, 1920};
  return g;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// SDL keeps motion and button events in different members of its event union, so the coordinates
// must go into the one that matches the type. The which argument tells a real mouse from the
// copies SDL makes of touches, which carry SDL_TOUCH_MOUSEID.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// Here x and y run from 0 to 1 across the window, unlike the whole points that Mouse takes. The id
// is what tells one finger from another until it lifts.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// All window changes share one SDL event type; the kind of change sits in window.event.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(SdlKeys, KeyboardAndPadButtonsMapToTheGameKeys) {
  struct Case {
    int scancode;
    Key key;
  };
  // Several scancodes may give the same key, as both Enter keys do. A key the game does not read
  // must give Key::None rather than a neighbouring value.
  for (const Case& c : std::vector<Case>{{SDL_SCANCODE_A, Key::A},
                                         {SDL_SCANCODE_D, Key::D},
                                         {SDL_SCANCODE_LEFT, Key::Left},
                                         {SDL_SCANCODE_KP_ENTER, Key::Return},
                                         {SDL_SCANCODE_RETURN, Key::Return},
                                         {SDL_SCANCODE_UP, Key::Up},
                                         {SDL_SCANCODE_P, Key::P},
                                         {SDL_SCANCODE_BACKSPACE, Key::Backspace},
                                         // Back everywhere: the keyboard's and a phone's back key.
                                         {SDL_SCANCODE_ESCAPE, Key::Escape},
                                         {SDL_SCANCODE_AC_BACK, Key::Escape},
                                         {SDL_SCANCODE_F11, Key::F11},
                                         {SDL_SCANCODE_Q, Key::None},
                                         {SDL_SCANCODE_F1, Key::None}})
    EXPECT_EQ(KeyFromScancode(c.scancode), c.key) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.scancode));

  // Pads: d-pad and face buttons both give the four lanes, in the same left-to-right order.
  struct Pad {
    int button;
    Key key;
  };
  // The order is left, down, up, right: the d-pad gives the arrow keys and X, A, Y, B give A, S,
  // W, D. A button without a use, such as the stick press, gives Key::None.
  for (const Pad& c : std::vector<Pad>{{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
                                       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
                                       {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
                                       {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
                                       {SDL_CONTROLLER_BUTTON_X, Key::A},
                                       {SDL_CONTROLLER_BUTTON_A, Key::S},
                                       {SDL_CONTROLLER_BUTTON_Y, Key::W},
                                       {SDL_CONTROLLER_BUTTON_B, Key::D},
                                       {SDL_CONTROLLER_BUTTON_START, Key::Space},
                                       {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
                                       {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::K},
                                       {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::L},
                                       {SDL_CONTROLLER_BUTTON_LEFTSTICK, Key::None}})
    EXPECT_EQ(KeyFromControllerButton(c.button), c.key) << "button " << c.button;
}

TEST(SdlCanvas, PixelsMapToCanvasCentreOriginYUpThroughTheLetterbox) {
  // A square 1000 x 1000 window: the 1080 x 1920 canvas is scaled to 1000 / 1920 and centred,
  // with bars left and right.
  WindowGeometry g;
  // The canvas size keeps its default here; the expected positions below take it as 1080 x 1920.
  g.pixelSize = g.windowSize = {1000, 1000};
  g.scale = 1000.0f / 1920.0f;
  // The scale is about 0.5208, so the canvas is 562.5 pixels wide and each bar is (1000 - 562.5) /
  // 2 = 218.75 pixels.
  g.offset = {(1000.0f - 1080.0f * g.scale) / 2.0f, 0.0f};
  struct Case {
    glm::vec2 pixel, canvas;
  };
  // The cases are the centre, two opposite corners and a point in the left bar. The last is not
  // clamped to the canvas: 218.75 / 0.5208 = 420 units beyond the edge gives x = -540 - 420 =
  // -960.
  for (const Case& c : std::vector<Case>{{{500, 500}, {0, 0}},
                                         {{g.offset.x, 0}, {-540, 960}},
                                         {{1000 - g.offset.x, 1000}, {540, -960}},
                                         {{0, 500}, {-540 - g.offset.x / g.scale, 0}}}) {
    const glm::vec2 got = PixelToCanvas(c.pixel, g);
    EXPECT_NEAR(got.x, c.canvas.x, 0.01f) << c.pixel.x << "," << c.pixel.y;
    EXPECT_NEAR(got.y, c.canvas.y, 0.01f) << c.pixel.x << "," << c.pixel.y;
  }
}

TEST(SdlEvents, KeysGiveEdgesOnlyAndKeepTheirTime) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  // Translate appends to out and never clears it, so the four calls can be checked together. The
  // time passed in must come out unchanged on the event.
  t.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_S), 1.25, HighDpi(), out);
  t.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_S, true), 1.30, HighDpi(), out);  // auto-repeat
  t.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q), 1.31, HighDpi(), out);        // not a game key
  t.Translate(KeyEvent(SDL_KEYUP, SDL_SCANCODE_S), 1.40, HighDpi(), out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, InputEventType::KeyDown);
  EXPECT_EQ(out[0].key, Key::S);
  EXPECT_DOUBLE_EQ(out[0].timestamp, 1.25);
  EXPECT_EQ(out[1].type, InputEventType::KeyUp);
  EXPECT_DOUBLE_EQ(out[1].timestamp, 1.40);
}

// The pointer belongs to whoever pressed first, mouse or finger, until that same one lets go. The
// test passes it from mouse to finger and back, counting the events after each step to show which
// inputs were dropped.
TEST(SdlEvents, MouseAndTouchShareOnePointer) {
  SdlEventTranslator t;
  const WindowGeometry g = HighDpi();
  std::vector<InputEvent> out;
  // Mouse points are half-size on this high-DPI window: (270, 480) is the canvas centre.
  t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480), 1.0, g, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEventType::PointerDown);
  EXPECT_NEAR(out[0].position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(out[0].position.y, 0.0f, 1e-3f);

  // While the mouse holds the pointer a finger is ignored, and the other buttons do nothing.
  t.Translate(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f), 1.1, g, out);
  // Releasing the right button must not end a hold that the left button began.
  t.Translate(Mouse(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_RIGHT), 1.1, g, out);
  EXPECT_EQ(out.size(), 1u);
  // The release carries its own position, not that of the press: point (0, 0) is the canvas's
  // top-left corner.
  t.Translate(Mouse(SDL_MOUSEBUTTONUP, 0, 0), 1.2, g, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].type, InputEventType::PointerUp);
  EXPECT_NEAR(out[1].position.x, -540.0f, 1e-3f);
  EXPECT_NEAR(out[1].position.y, 960.0f, 1e-3f);

  // Then a finger takes it: its mouse copy is dropped, a second finger waits, only the first
  // finger's lifting releases it. Finger positions are fractions of the window.
  out.clear();
  // The fractions give pixel (810, 480), which is canvas (810 - 540, 960 - 480) = (270, 480).
  t.Translate(Finger(SDL_FINGERDOWN, 3, 0.75f, 0.25f), 2.0, g, out);
  // This is the same spot in window points, 0.75 * 540 = 405 and 0.25 * 960 = 240. Only its mouse
  // id marks it as a copy, and letting it through would report one touch twice.
  t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 405, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), 2.0, g, out);
  t.Translate(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), 2.1, g, out);
  t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), 2.1, g, out);  // the real mouse waits too
  t.Translate(Finger(SDL_FINGERUP, 4, 0.5f, 0.5f), 2.2, g, out);
  // Five inputs, one event: what arrives while finger 3 holds the pointer leaves no trace.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEventType::PointerDown);
  EXPECT_NEAR(out[0].position.x, 270.0f, 1e-3f);
  EXPECT_NEAR(out[0].position.y, 480.0f, 1e-3f);
  t.Translate(Finger(SDL_FINGERUP, 3, 0.75f, 0.25f), 2.3, g, out);
  // The mouse press that had to wait is not replayed on release; only the PointerUp is added.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].type, InputEventType::PointerUp);
  // A fresh press is accepted again, which shows that lifting finger 3 really freed the pointer.
  t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480), 2.4, g, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2].type, InputEventType::PointerDown);
}

// Only neighbouring moves merge, and the survivor has the position and time of the last. The press
// in the middle splits the run: merging across it would put the pointer in the wrong place at the
// moment of the press.
TEST(SdlEvents, MovesInARowCollapseIntoTheLast) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  t.Translate(Mouse(SDL_MOUSEMOTION, 10, 10), 1.0, HighDpi(), out);
  t.Translate(Mouse(SDL_MOUSEMOTION, 20, 20), 1.1, HighDpi(), out);
  t.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 20, 20), 1.2, HighDpi(), out);
  t.Translate(Mouse(SDL_MOUSEMOTION, 270, 0), 1.3, HighDpi(), out);
  t.Translate(Mouse(SDL_MOUSEMOTION, 270, 480), 1.4, HighDpi(), out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, InputEventType::PointerMove);
  EXPECT_DOUBLE_EQ(out[0].timestamp, 1.1);
  EXPECT_EQ(out[1].type, InputEventType::PointerDown);
  EXPECT_EQ(out[2].type, InputEventType::PointerMove);
  // The kept move is the one at (270, 480), canvas y = 0; the dropped one at (270, 0) would have
  // given 960.
  EXPECT_NEAR(out[2].position.y, 0.0f, 1e-3f);
}

// Lost focus and minimising are two separate reasons to pause. Pause comes with the first reason
// and Resume only when both are gone, so the game never gets two of either in a row.
TEST(SdlEvents, PauseWhileMinimisedOrUnfocusedAndQuitOnce) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  // Returns the types gathered so far and empties the list, so each check sees only what came
  // since the one before.
  auto types = [&] {
    std::vector<InputEventType> v;
    for (const InputEvent& e : out) v.push_back(e.type);
    out.clear();
    return v;
  };
  using T = InputEventType;
  t.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), 1, HighDpi(), out);
  EXPECT_EQ(types(), std::vector<T>{T::Pause});
  t.Translate(Window(SDL_WINDOWEVENT_MINIMIZED), 2, HighDpi(), out);
  EXPECT_TRUE(types().empty()) << "already paused";
  t.Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED), 3, HighDpi(), out);
  EXPECT_TRUE(types().empty()) << "still minimised";
  // Focus came back in the step before, so restoring the window removes the last reason and
  // resumes.
  t.Translate(Window(SDL_WINDOWEVENT_RESTORED), 4, HighDpi(), out);
  EXPECT_EQ(types(), std::vector<T>{T::Resume});
  EXPECT_FALSE(t.paused());
  t.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED), 5, HighDpi(), out);
  EXPECT_TRUE(types().empty());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event terminating{};
  terminating.type = SDL_APP_TERMINATING;
  // Closing and termination by the system can both arrive on the way out; together they must give
  // a single Quit.
  t.Translate(quit, 6, HighDpi(), out);
  t.Translate(terminating, 6, HighDpi(), out);
  EXPECT_EQ(types(), std::vector<T>{T::Quit});
}

// The event only points at the caller's characters, so they must outlive it. The test below passes
// a local array, which Translate therefore must not free.
SDL_Event Dropped(char* path) {
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.file = path;
  return e;
}

// SDL's text event holds a fixed array, so the text is copied in, cut to fit and always
// terminated.
SDL_Event Typed(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
  return e;
}

// A dropped file gives its path, typed text its characters; empty ones give nothing.
TEST(SdlEvents, DropsGiveTheirPathAndTextItsCharacters) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  char path[] = "/music/my song.ogg";
  t.Translate(Dropped(path), 1.5, HighDpi(), out);
  t.Translate(Dropped(nullptr), 1.6, HighDpi(), out);
  // Characters of two bytes in UTF-8 must come through byte for byte.
  t.Translate(Typed("\xc3\xa9t\xc3\xa9"), 1.7, HighDpi(), out);
  t.Translate(Typed(""), 1.8, HighDpi(), out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].type, InputEventType::Drop);
  EXPECT_EQ(out[0].text, path);
  EXPECT_EQ(out[0].timestamp, 1.5);
  EXPECT_EQ(out[1].type, InputEventType::Text);
  EXPECT_EQ(out[1].text, "\xc3\xa9t\xc3\xa9");
}

// WakesFrameLoop judges a single event without the translator's state, so it cannot know who holds
// the pointer: any finger press wakes the loop, even one Translate would ignore. Likewise a drop
// without a path wakes it although no engine event follows. Repeats, unread keys and touch copies
// must not, or they would cut frames short for nothing.
TEST(SdlEvents, PressesAndReleasesWakeTheFrameLoopMovesDoNot) {
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  struct Case {
    const char* what;
    SDL_Event e;
    bool wakes;
  } cases[] = {
      {"key down", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), true},
      {"key up", KeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT), true},
      {"key repeat", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, true), false},
      {"unread key", KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1), false},
      {"pad button", pad, true},
      {"mouse press", Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), true},
      {"mouse release", Mouse(SDL_MOUSEBUTTONUP, 10, 10), true},
      {"right button", Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), false},
      {"finger's mouse copy", Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), false},
      {"mouse move", Mouse(SDL_MOUSEMOTION, 10, 10), false},
      {"finger down", Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), true},
      {"finger up", Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), true},
      {"finger move", Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f), false},
      {"window event", Window(SDL_WINDOWEVENT_FOCUS_LOST), false},
      {"dropped file", Dropped(nullptr), true},
      {"typed text", Typed("a"), true},
      {"quit", quit, true},
  };
  for (const Case& c : cases) EXPECT_EQ(WakesFrameLoop(c.e), c.wakes) << c.what;
}

TEST(SdlEvents, EventTimesComeFromTheirTicks) {
  // Received at tick 5000 = 10.0 s: an event from tick 4990 happened 10 ms earlier.
  EXPECT_DOUBLE_EQ(EventTime(4990, 5000, 10.0), 9.99);
  // The age is the difference of the two ticks in milliseconds, taken off the receipt time. It has
  // to survive the wrap of the 32-bit counter: from 0xFFFFFFF0 to 0x10 is 0x20, or 32 ms.
  EXPECT_DOUBLE_EQ(EventTime(5000, 5000, 10.0), 10.0);
  // Across the 32-bit wrap, and never after the receipt.
  EXPECT_NEAR(EventTime(0xFFFFFFF0u, 0x10u, 10.0), 10.0 - 0.032, 1e-9);
  // An event tick 3 ms ahead must not be read as an unsigned age of almost 2^32 ms; the result is
  // held at the receipt time.
  EXPECT_DOUBLE_EQ(EventTime(5003, 5000, 10.0), 10.0);
}

}  // namespace
}  // namespace platform
