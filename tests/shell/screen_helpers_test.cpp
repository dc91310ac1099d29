// The small screen components: camera fit for tall screens, button bounce, spinner, seeding
// of the shared random generator and the new-songs badge.
#include "shell/button_effect.h"
#include "shell/camera_scale.h"
#include "shell/face.h"
#include "shell/menu_button_controller.h"
#include "shell/self_rotate.h"

#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/util/random.h"
#include "services/signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace hymnal {
namespace {

using platform::GameObject;

// Expected sizes grow with the height-to-width ratio: 1080 x 2400 is 1.25 times as tall as the
// design shape, so 9.6 becomes 12.0, and 1080 x 3840 doubles it to 19.2. The wider 1920 x 1080
// screen must not shrink the view.
TEST(CameraScale, KeepsTheDesignWidthAndPinsTheBarsOnTallerScreens) {
  struct Case {
    glm::ivec2 screen;
    float size;  // expected orthographic size
  };
  // Design 1080 x 1920 with a half-height of 9.6 units.
  for (const Case& c : {Case{{1080, 1920}, 9.6f}, Case{{540, 960}, 9.6f}, Case{{1920, 1080}, 9.6f},
                        Case{{1080, 2400}, 12.0f}, Case{{1080, 3840}, 19.2f}}) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    platform::SceneHarness h({.screen = c.screen});
    platform::Engine& engine = h.engine();
    // Awake is held back until the fields below are set; otherwise the fit would run inside
    // AddComponent, before it knows its bars and size.
    engine.BeginDeferredAwake();
    GameObject* top = GameObject::Create("top");
    top->transform()->SetLocalPosition({0.5f, 8.0f, 0.0f});
    GameObject* bottom = GameObject::Create("bottom");
    bottom->transform()->SetLocalPosition({0.0f, -8.0f, 0.0f});
    GameObject* cameraObject = GameObject::Create("camera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->orthographicSize = 5.0f;  // whatever the camera had is kept on a design-shaped screen
    auto* fit = cameraObject->AddComponent<CameraScale>();
    fit->cameraSize = 9.6f;
    fit->topObject = top;
    fit->botObject = bottom;
    engine.EndDeferredAwake();

    // The bars move outward by as much as the half-height grows: at 12.0 the shift is 2.4, so they
    // land at 10.4 and -10.4. With no shift the camera must still have the 5.0 set above, not 9.6,
    // which shows that the component leaves it alone.
    const float shift = c.size - 9.6f;
    EXPECT_NEAR(camera->orthographicSize, shift > 0.001f ? c.size : 5.0f, 1e-4f);
    EXPECT_NEAR(top->transform()->localPosition().y, 8.0f + shift, 1e-4f);
    EXPECT_NEAR(bottom->transform()->localPosition().y, -8.0f - shift, 1e-4f);
    EXPECT_EQ(top->transform()->localPosition().x, 0.5f);
  }
}

TEST(CameraScale, BarsAreOptional) {
  platform::SceneHarness h({.screen = {1080, 3840}});
  GameObject* cameraObject = GameObject::Create("camera");
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  cameraObject->AddComponent<CameraScale>();  // finds its object's camera, defaults 1080 x 1920 and 9.6
  // Read without running a frame, so the fit must already have happened when the component was
  // added.
  EXPECT_NEAR(camera->orthographicSize, 19.2f, 1e-4f);
}

TEST(ButtonEffect, EveryClickBouncesToOnePointTwoAndBack) {
  platform::SceneHarness h;
  GameObject* o = GameObject::CreateUI("button", nullptr);
  auto* button = o->AddComponent<platform::Button>();
  o->AddComponent<ButtonEffect>();
  // Clicks on the listed frame numbers, just before each frame runs, and returns the largest x
  // scale seen after any frame. Sampling every frame is needed because the bounce is over soon and
  // the final scale alone would not show it.
  auto peakAfterClicks = [&](std::vector<int> clickFrames, int frames) {
    float peak = 0.0f;
    for (int f = 0; f < frames; ++f) {
      if (std::find(clickFrames.begin(), clickFrames.end(), f) != clickFrames.end()) button->Click();
      h.Frames(1);
      peak = std::max(peak, o->transform()->localScale().x);
    }
    return peak;
  };
  EXPECT_NEAR(peakAfterClicks({0}, 6), 1.2f, 1e-4f);  // 0.15 s at 30 frames a second
  h.Seconds(0.2);
  EXPECT_NEAR(o->transform()->localScale().x, 1.0f, 1e-4f);
  // Clicks in the middle of a bounce still leave the button at its size.
  EXPECT_LE(peakAfterClicks({0, 2, 3}, 20), 1.2f + 1e-4f);
  // A bounce that took its resting size from the scale at the moment of the click would drift
  // here, as frames 2 and 3 fall inside the first bounce.
  EXPECT_NEAR(o->transform()->localScale().x, 1.0f, 1e-4f);

  GameObject::Destroy(o->GetComponent<ButtonEffect>());
  h.Frames(1);
  button->Click();  // the effect is gone; the button's listener must not reach it
  h.Seconds(0.5);
  // Compared exactly, unlike the checks above, because nothing should write the scale any more.
  EXPECT_EQ(o->transform()->localScale().x, 1.0f);
}

TEST(SelfRotate, TurnsByItsDegreesOnEveryPhysicsStep) {
  platform::SceneHarness h;
  GameObject* o = GameObject::Create("spinner");
  o->AddComponent<SelfRotate>()->radius = 1.5f;
  h.Frames(1);  // started: from here on every physics step turns it
  const float angle = o->transform()->localEulerAngles().z;
  const double start = h.engine().time().fixedTime;
  h.Seconds(0.5);
  // Steps are counted from the engine's fixed clock instead of assumed, since half a second may
  // hold one step more or less than 0.5 / 0.02 = 25. The angle is then held to the real count: 25
  // steps of 1.5 degrees make 37.5, well short of a wrap at 360.
  const double steps = (h.engine().time().fixedTime - start) / 0.02;
  EXPECT_NEAR(steps, 25.0, 1.01);
  EXPECT_NEAR(o->transform()->localEulerAngles().z - angle, 1.5 * steps, 1e-2);
}

// Compares sequences of random draws to tell which seed the generator was given. Seed flag and
// clock are static, so TearDown puts both back; a fixed clock left behind would leak into later
// tests.
class FaceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Face::seedFixed = false;
    Face::clock = [] { return std::chrono::system_clock::now(); };
  }
  static std::chrono::system_clock::time_point At(long long ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
  }
  // Drawing advances the shared generator, so two calls in a row differ unless it is seeded again
  // between them.
  static std::vector<int> Draws() {
    std::vector<int> d;
    for (int i = 0; i < 4; ++i) d.push_back(platform::Random::Range(0, 1 << 30));
    return d;
  }
  static std::vector<int> DrawsAfterSeed(uint32_t seed) {
    platform::Random::Seed(seed);
    return Draws();
  }
  platform::SceneHarness h;
};

TEST_F(FaceTest, MillisecondPartOfTheClock) {
  // The -1 case is a moment before the epoch: a plain remainder would give -1, but the part has to
  // wrap to 999 to stay in 0 to 999.
  const std::pair<long long, uint32_t> cases[] = {{0, 0}, {999, 999}, {1000, 0}, {1234567, 567}, {-1, 999}};
  for (auto [ms, part] : cases) EXPECT_EQ(Face::MillisecondOf(At(ms)), part) << ms;
}

TEST_F(FaceTest, SeedsFromTheMillisecondSoTheSameMillisecondGivesTheSameDraws) {
  const std::vector<int> expected = DrawsAfterSeed(567);
  Face::clock = [] { return At(1700000000567LL); };
  // Moves the generator off the state left by the expected draws, so a match can only come from
  // Face seeding it with 567.
  platform::Random::Seed(1);
  GameObject::Create("face")->AddComponent<Face>();
  EXPECT_EQ(Draws(), expected);
  GameObject::Create("face again")->AddComponent<Face>();  // a second later, same millisecond
  // This clock ends in 567 as well, so the third object must restart the same sequence, though the
  // second object's seeding has no draws of its own to check.
  Face::clock = [] { return At(1700000001567LL); };
  GameObject::Create("face later")->AddComponent<Face>();
  EXPECT_EQ(Draws(), expected);
}

TEST_F(FaceTest, FixedSeedIsKept) {
  const std::vector<int> expected = DrawsAfterSeed(42);
  Face::clock = [] { return At(1700000000567LL); };
  Face::seedFixed = true;
  platform::Random::Seed(42);
  GameObject::Create("face")->AddComponent<Face>();
  // Had Face seeded anyway, these draws would follow 567 from the clock instead of 42.
  EXPECT_EQ(Draws(), expected);
}

TEST(MenuButtonController, BadgeFollowsTheNewSongsFromStartToDestruction) {
  platform::SceneHarness h;
  GameConfig::ResetToDefaults();
  auto& signal = platform::SignalHub::Get<UpdateListNewItemSignal>();
  // The signal is shared by the whole process and may already have listeners, so the count at the
  // end is compared with this one, not with zero.
  const size_t listeners = signal.listenerCount();

  GameConfig::listNewSongs = {2};
  GameObject* badge = GameObject::Create("newSongNotiImg");
  // Starts hidden, so that only the controller can have shown it by the first check.
  badge->SetActive(false);
  h.engine().BeginDeferredAwake();
  GameObject* button = GameObject::Create("btnMenu");
  button->AddComponent<MenuButtonController>()->newSongNotiImg = badge;
  h.engine().EndDeferredAwake();
  h.Frames(1);
  EXPECT_TRUE(badge->activeSelf());

  GameConfig::listNewSongs.clear();  // seen in the selection scene, which raises nothing
  // Changing the list alone does nothing; the controller looks at it again only when the signal is
  // dispatched.
  EXPECT_TRUE(badge->activeSelf());
  signal.Dispatch();
  EXPECT_FALSE(badge->activeSelf());
  GameConfig::listNewSongs = {4};
  signal.Dispatch();
  EXPECT_TRUE(badge->activeSelf());

  GameObject::Destroy(button);
  h.Frames(1);
  // A listener left registered would be called on a destroyed component at the next dispatch.
  EXPECT_EQ(signal.listenerCount(), listeners);
  GameConfig::ResetToDefaults();
}

}  // namespace
}  // namespace hymnal
