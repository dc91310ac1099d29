// The desktop backend on SDL's dummy video and audio drivers: real SDL events through the
// frame loop, the first frame's clock, window screenshots, running silent, the haptics sink.
#include "platform/backend/sdl/sdl_backend.h"

#include "log_capture.h"
#include "platform/audio/mixer.h"
#include "platform/engine/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/render/image_io.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace platform {
namespace {

// Each test gets SDL's dummy drivers and a directory of its own. The drivers are set in SetUp
// because SDL reads these variables when it initialises, which must not happen before Make.
class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 1 replaces a value that is already set, including the audio driver name that the
    // silent-audio test leaves behind in the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id and the test name keep runs at the same time from deleting each other's
    // files.
    dir_ =
        std::filesystem::temp_directory_path() / ("hymnal_sdl_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // EXPECT is used because ASSERT cannot return from a function with a result. A failed start is
  // recorded with its error text, and the caller gets null.
  std::unique_ptr<Backend> Make(SdlOptions options = {}) {
    std::string error;
    auto backend = MakeSdlBackend(options, &error);
    EXPECT_TRUE(backend) << error;
    return backend;
  }
  std::unique_ptr<Engine> MakeEngine(SdlOptions window = {}) {
    EngineOptions options;
    options.dataDir = dir_.string();
    options.openPrefs = false;
    return std::make_unique<Engine>(Make(window), options);
  }

  std::filesystem::path dir_;
};

// The ASSERT leaves only this helper, so a failed push marks the test failed but lets its caller
// go on.
void Push(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST_F(SdlBackendTest, KeysPressedDuringTheSleepArriveNextFrameDatedWhenPressed) {
  auto engine = MakeEngine();
  Backend& backend = engine->backend();
  engine->Step();
  // Press the key from another thread while the frame sleeps to its deadline.
  double before = 0, after = 0;
  // The two clock readings bracket the push, so the event's own date can be checked against them.
  std::thread presser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    before = backend.RealTime();
    Push(SDL_KEYDOWN, SDL_SCANCODE_W);
    after = backend.RealTime();
  });
  int pressedFrames = 0;
  // The press may show up in any of these frames, but its down edge must be seen in exactly one of
  // them, while GetKey stays true.
  for (int i = 0; i < 4; ++i) {
    engine->Step();
    if (Input::GetKeyDown(Key::W)) ++pressedFrames;
    // Joining after the first step means the key is queued before the second one, and makes before
    // and after readable from this thread.
    if (i == 0) presser.join();
  }
  EXPECT_EQ(pressedFrames, 1);
  EXPECT_TRUE(Input::GetKey(Key::W));
  // SDL dates events to the millisecond.
  const double stamp = Input::KeyDownTimestamp(Key::W);
  // The slack is one millisecond for SDL's tick plus half a millisecond for comparing two clocks.
  EXPECT_GE(stamp, before - 0.0015);
  EXPECT_LE(stamp, after + 0.0015);
  EXPECT_LT(stamp, engine->time().realtimeSinceStartup);

  Push(SDL_KEYUP, SDL_SCANCODE_W);
  engine->Step();
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_FALSE(Input::GetKey(Key::W));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine->Step();
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(SdlBackendTest, ClicksLandOnTheLetterboxedCanvas) {
  // A landscape window: the portrait canvas sits between bars left and right.
  SdlOptions wide;
  wide.width = 900;
  wide.height = 600;
  auto engine = MakeEngine(wide);
  engine->Step();
  // Without a real bar the click would fall on the window's own corner, and a forgotten offset
  // would go unnoticed.
  ASSERT_GT(engine->canvasOffset().x, 100.0f);
  // The canvas's top-left corner, in window points (the dummy driver has no high-DPI scale).
  const glm::vec2 corner = engine->canvasOffset();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  // SDL's mouse coordinates are whole numbers, so rounding moves the click by up to half a point
  // from the exact corner.
  e.button.x = static_cast<int>(std::lround(corner.x));
  e.button.y = static_cast<int>(std::lround(corner.y));
  SDL_PushEvent(&e);
  engine->Step();
  ASSERT_TRUE(Input::GetPointerDown());
  // One pixel covers 1 / scale canvas units: at a scale of 0.5 that would be two units.
  const float slack = 1.0f / engine->canvasScale();  // one window pixel of rounding
  // The canvas has its origin in the centre and y pointing up, so its top-left corner is minus
  // half the width and plus half the height.
  EXPECT_NEAR(Input::PointerPosition().x, -engine->canvasSize().x / 2, slack);
  EXPECT_NEAR(Input::PointerPosition().y, engine->canvasSize().y / 2, slack);
}

TEST_F(SdlBackendTest, FirstFrameIsAnOrdinaryFrameWhateverLoadingTook) {
  auto engine = MakeEngine();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // a slow scene load
  engine->Step();
  // Had the load been counted, the delta would be at least 0.15 s, far outside 0.0333 plus or
  // minus 0.01.
  EXPECT_NEAR(engine->time().unscaledDeltaTime, 1.0 / 30, 0.01);
  engine->Step();
  // The engine's real time and the backend's clock are one clock.
  EXPECT_LE(engine->time().realtimeSinceStartup, engine->backend().RealTime());
  EXPECT_GT(engine->time().realtimeSinceStartup, engine->backend().RealTime() - 0.1);
}

TEST_F(SdlBackendTest, ScreenshotShowsWhatTheWindowDraws) {
  auto backend = Make();
  backend->BeginFrame(30);
  const glm::ivec2 size = backend->ScreenSize();
  ASSERT_GT(size.x, 0);
  DrawList list;
  list.width = size.x;
  list.height = size.y;
  // Blue background and a red left half: one sample on each side proves that both the clear colour
  // and the item reach the file, with red and blue in the right order.
  list.clearColor = {0, 0, 1, 1};
  DrawItem red;
  red.kind = DrawItem::Kind::Solid;
  red.color = {1, 0, 0, 1};
  red.corners[0] = {0, 0};
  red.corners[1] = {size.x / 2.0f, 0};
  red.corners[2] = {size.x / 2.0f, float(size.y)};
  red.corners[3] = {0, float(size.y)};
  list.items.push_back(red);
  const std::string path = (dir_ / "shot.png").string();
  ASSERT_TRUE(backend->Screenshot(list, path));
  Texture shot;
  std::string error;
  ASSERT_TRUE(DecodeImage(path, shot, &error)) << error;
  ASSERT_EQ(shot.width, size.x);
  ASSERT_EQ(shot.height, size.y);
  // Rows follow each other from the top with four bytes a pixel. In an image 64 wide, pixel (1, 2)
  // starts at byte (2 * 64 + 1) * 4 = 516.
  auto at = [&](int x, int y) { return &shot.rgba[(size_t(y) * size_t(shot.width) + size_t(x)) * 4]; };
  const uint8_t* left = at(size.x / 4, size.y / 2);
  const uint8_t* right = at(size.x * 3 / 4, size.y / 2);
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[2], 0);
  EXPECT_EQ(right[0], 0);
  EXPECT_EQ(right[2], 255);
  EXPECT_EQ(right[3], 255);

  // A list of another size than the window is still drawn, offscreen.
  list.width = 64;
  list.height = 32;
  ASSERT_TRUE(backend->Screenshot(list, path));
  ASSERT_TRUE(DecodeImage(path, shot, &error)) << error;
  EXPECT_EQ(shot.width, 64);
  // A directory that does not exist makes the call return false.
  EXPECT_FALSE(backend->Screenshot(list, (dir_ / "no" / "such" / "dir.png").string()));
}

TEST_F(SdlBackendTest, WithoutAnAudioDeviceTheMixerClockStillFollowsRealTime) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // The capture has to exist before the backend is made, so that a message logged while opening
  // audio is counted too.
  testing::LogCapture log;
  auto backend = Make();
  Mixer mixer(48000);
  double seconds = 0;
  for (int i = 0; i < 5; ++i) {
    const double dt = backend->BeginFrame(60);
    seconds += dt;
    backend->EndFrame(mixer, dt);
  }
  // The mixer must advance by the sum of the frame times. Five frames of 1/60 s would come to 4000
  // samples, and one sample of rounding is allowed over the whole run.
  EXPECT_NEAR(static_cast<double>(mixer.framesRendered()), seconds * 48000, 1.0);
  EXPECT_EQ(log.Count({"silent"}), 1);
}

TEST_F(SdlBackendTest, TheBackendTakesHapticsWhileItLives) {
  int played = 0;
  // The sink is global to the process, so the earlier one is kept for the end of the test.
  HapticsSink previous = SetHapticsSink([&](HapticPattern) { ++played; });
  {
    auto backend = Make();
    Haptics::LightImpact();  // to the backend: no pad connected, so nothing happens
    EXPECT_EQ(played, 0);
  }
  // The backend died with the block above, which must have put the counting sink back.
  Haptics::Failure();
  EXPECT_EQ(played, 1);
  // The counting sink refers to the local played, so it must be gone before the test returns.
  SetHapticsSink(std::move(previous));
}

}  // namespace
}  // namespace platform
