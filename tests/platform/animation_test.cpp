#include "platform/animation/animation_set.h"
#include "platform/animation/animator.h"
#include "platform/harness/scene_harness.h"
#include "platform/log_capture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/ui/image.h"
#include "platform/util/log.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

const std::string RESOURCES = std::string(HYMNAL_FIXTURE_DIR) + "/resources";

std::string Shown(const GameObject* object) {
  if (auto* r = object->GetComponent<SpriteRenderer>()) return r->sprite ? r->sprite->name : "";
  if (auto* i = object->GetComponent<Image>()) return i->sprite ? i->sprite->name : "";
  return "?";
}

class AnimatorTest : public ::testing::Test {
 protected:
  SceneHarness harness{{.resourceDir = RESOURCES}};  // 30 frames a second
  Resources& resources = harness.engine().resources();

  // An object with a sprite renderer and an animator on the fixture set "Anim/dad"
  // (idle: a b c at 10 fps, looping; "0": d a at 20 fps, once).
  Animator* MakeAnimated(const std::string& startState = "") {
    GameObject* o = GameObject::Create("dad");
    o->AddComponent<SpriteRenderer>();
    harness.engine().BeginDeferredAwake();
    auto* animator = o->AddComponent<Animator>();
    animator->animationSet = resources.LoadAnimationSet("Anim/dad");
    animator->startState = startState;
    harness.engine().EndDeferredAwake();
    return animator;
  }
};

TEST_F(AnimatorTest, LoopingStateStepsAtItsFrameRateAndWraps) {
  Animator* animator = MakeAnimated();
  GameObject* o = animator->gameObject();
  EXPECT_EQ(animator->currentState(), "idle");  // the set's default
  EXPECT_EQ(Shown(o), "a");
  // Frame n of the engine is n/30 s into the state; 10 fps shows a new sprite every third
  // frame, exactly on it (float sums of 1/30 land a hair short of each boundary).
  const struct {
    int frames;
    const char* sprite;
    int index;
  } steps[] = {{1, "a", 0}, {2, "a", 0}, {3, "b", 1},  {6, "c", 2},
               {8, "c", 2}, {9, "a", 0}, {30, "b", 1}, {33, "c", 2}};
  int done = 0;
  for (const auto& step : steps) {
    harness.Frames(step.frames - done);
    done = step.frames;
    EXPECT_EQ(Shown(o), step.sprite) << "after " << step.frames << " frames";
    EXPECT_EQ(animator->currentFrame(), step.index) << "after " << step.frames << " frames";
  }
  EXPECT_FALSE(animator->isFinished());
}

TEST_F(AnimatorTest, PlayRestartsAndOneShotStateHoldsItsLastFrame) {
  Animator* animator = MakeAnimated();
  GameObject* o = animator->gameObject();
  harness.Frames(4);
  ASSERT_EQ(Shown(o), "b");

  animator->Play("idle");  // the state already playing starts over
  EXPECT_EQ(Shown(o), "a");
  EXPECT_EQ(animator->stateTime(), 0.0f);
  harness.Frames(2);
  EXPECT_EQ(Shown(o), "a");

  animator->SetTrigger("0");
  EXPECT_EQ(animator->currentState(), "0");
  EXPECT_EQ(Shown(o), "d");
  EXPECT_FALSE(animator->isFinished());
  harness.Frames(2);  // 20 fps: the second frame from 0.05 s
  EXPECT_EQ(Shown(o), "a");
  EXPECT_TRUE(animator->isFinished());
  harness.Frames(30);
  EXPECT_EQ(Shown(o), "a");
  EXPECT_EQ(animator->DumpState(), R"({"state":"0","frame":1})");
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroPauses) {
  Animator* animator = MakeAnimated();
  animator->speed = 0.0f;
  harness.Frames(10);
  EXPECT_EQ(animator->currentFrame(), 0);
  animator->speed = 2.0f;
  harness.Frames(3);  // 0.2 s of state time at 10 fps
  EXPECT_EQ(animator->currentFrame(), 2);
}

TEST_F(AnimatorTest, MissingStateShowsNothingAndWarnsOncePerName) {
  testing::LogCapture log;
  Animator* animator = MakeAnimated();
  GameObject* o = animator->gameObject();

  animator->Play("jump");
  animator->Play("jump");
  animator->SetTrigger("jump");
  EXPECT_EQ(Shown(o), "");
  EXPECT_EQ(animator->currentFrame(), -1);
  EXPECT_TRUE(animator->isFinished());
  EXPECT_FALSE(animator->HasState("jump"));
  harness.Frames(5);
  EXPECT_EQ(Shown(o), "");
  EXPECT_EQ(log.Count({"warn", "\"jump\"", "Anim/dad"}), 1);

  animator->Play("fall");
  EXPECT_EQ(log.Count({"warn", "\"fall\""}), 1);

  // The set remembers the names it warned about: a second animator on it stays quiet.
  Animator* second = MakeAnimated();
  second->Play("jump");
  EXPECT_EQ(log.Count({"warn", "\"jump\""}), 1);

  animator->Play("idle");  // a known state shows again
  EXPECT_EQ(Shown(o), "a");
}

TEST_F(AnimatorTest, ImageHidesForMissingStateAndAnimatorWithoutSetIsHarmless) {
  GameObject* canvas = GameObject::CreateUI("ui", nullptr);
  GameObject* o = GameObject::CreateUI("icon", canvas->transform());
  auto* image = o->AddComponent<Image>();
  auto* animator = o->AddComponent<Animator>();  // no set: nothing to play, nothing to crash
  harness.Frames(2);
  EXPECT_EQ(image->sprite, nullptr);
  animator->Play("idle");
  harness.Frames(2);
  EXPECT_EQ(image->sprite, nullptr);
  EXPECT_TRUE(image->hideWithoutSprite);

  animator->SetAnimationSet(resources.LoadAnimationSet("Anim/dad"));
  EXPECT_EQ(Shown(o), "a");
  animator->Play("nope");
  EXPECT_EQ(image->sprite, nullptr);
  EXPECT_TRUE(image->hideWithoutSprite);  // an empty slot, not a blank white rect
}

TEST_F(AnimatorTest, TakesAnotherTemplatesSet) {
  Animator* animator = MakeAnimated("0");
  GameObject* o = animator->gameObject();
  EXPECT_EQ(Shown(o), "d");

  auto other = resources.LoadAnimationSet("Anim/other");
  ASSERT_NE(other, nullptr);
  animator->SetAnimationSet(other);  // "0" is not in it: its default plays
  EXPECT_EQ(animator->currentState(), "spin");
  EXPECT_EQ(Shown(o), "dot");
  harness.Frames(6);  // 5 fps
  EXPECT_EQ(Shown(o), "c");

  // Assigning the field directly takes effect on the next tick, from the start state.
  animator->animationSet = resources.LoadAnimationSet("Anim/dad");
  harness.Frames(1);
  EXPECT_EQ(animator->currentState(), "0");
  EXPECT_EQ(Shown(o), "d");
}

TEST_F(AnimatorTest, ReEnablingRestartsUnlessAStateWasAskedForWhileInactive) {
  Animator* animator = MakeAnimated();
  GameObject* o = animator->gameObject();
  animator->Play("0");
  harness.Frames(3);
  o->SetActive(false);
  harness.Frames(3);  // inactive animators do not tick
  EXPECT_EQ(animator->currentState(), "0");
  o->SetActive(true);
  EXPECT_EQ(animator->currentState(), "idle");
  EXPECT_EQ(Shown(o), "a");

  o->SetActive(false);
  animator->Play("0");
  o->SetActive(true);
  EXPECT_EQ(animator->currentState(), "0");
  EXPECT_EQ(Shown(o), "d");

  // Destroying the object takes the animator out of the frame loop.
  GameObject::Destroy(o);
  harness.Frames(3);
}

TEST_F(AnimatorTest, StateAskedForBeforeWakingIsKept) {
  harness.engine().BeginDeferredAwake();  // as a scene layout runs
  GameObject* o = GameObject::Create("dad");
  o->AddComponent<SpriteRenderer>();
  auto* animator = o->AddComponent<Animator>();
  animator->animationSet = resources.LoadAnimationSet("Anim/dad");
  animator->Play("0");
  harness.engine().EndDeferredAwake();
  EXPECT_EQ(animator->currentState(), "0");
  EXPECT_EQ(Shown(o), "d");
}

TEST_F(AnimatorTest, TemplateAnimatorStartsInItsState) {
  auto tpl = resources.LoadTemplate("Prefabs/Dad");
  ASSERT_NE(tpl, nullptr);
  GameObject* dad = Instantiate(*tpl);
  auto* animator = dad->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->currentState(), "0");
  EXPECT_EQ(Shown(dad), "d");
  EXPECT_EQ(tpl->FindAnimationSet(), resources.LoadAnimationSet("Anim/dad"));
}

TEST(AnimationSetTest, RepairsProblemsAndReportsThemInOneLine) {
  SceneHarness harness({.resourceDir = RESOURCES});
  testing::LogCapture log;
  int errors = Log::ErrorCount();
  auto set = harness.engine().resources().LoadAnimationSet("Anim/repaired");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_EQ(log.Count({"error", "Anim/repaired", "5 problems"}), 1);

  ASSERT_EQ(set->states.size(), 2u);  // the nameless state and the second "slow" are left out
  const AnimationState* slow = set->Find("slow");
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->fps, AnimationSet::DEFAULT_FPS);
  ASSERT_EQ(slow->frames.size(), 2u);
  EXPECT_NE(slow->frames[0], nullptr);
  EXPECT_EQ(slow->frames[1], nullptr);   // not a sprite name: shows nothing
  EXPECT_EQ(set->defaultState, "slow");  // the unknown default falls back to the first state
  EXPECT_FALSE(set->Find("fast")->loop);
  EXPECT_EQ(set->Find("nowhere"), nullptr);
}

TEST(AnimationSetTest, BrokenFilesGiveAnEmptySlotAndOneErrorNamingThePath) {
  SceneHarness harness({.resourceDir = RESOURCES});
  Resources& resources = harness.engine().resources();
  for (const char* path : {"Anim/malformed", "Anim/notobject", "Anim/absent"}) {
    testing::LogCapture log;
    int errors = Log::ErrorCount();
    EXPECT_EQ(resources.LoadAnimationSet(path), nullptr) << path;
    EXPECT_EQ(resources.LoadAnimationSet(path), nullptr) << path;
    EXPECT_EQ(Log::ErrorCount(), errors + 1) << path;
    EXPECT_EQ(log.Count({"error", path}), 1) << path;
  }
}

}  // namespace
}  // namespace platform
