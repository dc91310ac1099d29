// Routines, named delayed calls and tweens against the frame clock.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/tween.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"

namespace platform {
namespace {

// Has no behaviour of its own; it gives routines and delayed calls an owner, whose disabling or
// destruction ends them.
class Host : public Component {};

Host* MakeHost(const std::string& name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }

// Tests compare differences of this number, so the count a harness starts from does not matter.
long long Frame() { return Time::frameCount(); }

// Routines are free functions taking references: a coroutine lambda's captures would die with
// the temporary closure.
Routine WaitHalfSecond(double& startTime, long long& startFrame, double& resumedAt, long long& resumedFrame) {
  // This part runs inside StartRoutine, before the next frame, so the wait is measured from the
  // frame in which the test made the call.
  startTime = Time::time();
  startFrame = Frame();
  co_await WaitSeconds(0.5f);
  resumedAt = Time::time();
  resumedFrame = Frame();
}

TEST(Routines, WaitSecondsResumesOnFirstFrameAtOrPastTheTime) {
  SceneHarness h;  // 30 fps: 0.5 s is exactly frame 15 after the start
  Host* host = MakeHost();
  // A negative time means "not written yet", which lets the test tell a routine that still waits
  // from one that resumed.
  double startTime = -1, resumedAt = -1;
  long long startFrame = 0, resumedFrame = 0;
  host->StartRoutine(WaitHalfSecond(startTime, startFrame, resumedAt, resumedFrame));
  // 14 frames are 0.467 s, just short of the wait; the 15th reaches 0.5 s.
  h.Frames(14);
  EXPECT_LT(resumedAt, 0) << "resumed too early";
  h.Frames(1);
  ASSERT_GE(resumedAt, 0);
  EXPECT_EQ(resumedFrame - startFrame, 15);
  EXPECT_NEAR(resumedAt - startTime, 0.5, 1e-6);
}

// The 0.2 s wait is 6 frames at 30 fps.
Routine Child(std::vector<long long>& frames) {
  co_await WaitSeconds(0.2f);
  frames.push_back(Frame());
}

// Notes the frame number after each kind of wait, so the gaps between entries are the lengths of
// the waits. The flag is taken by reference because the test changes it while the routine is
// suspended.
Routine Steps(std::vector<long long>& frames, const bool& flag) {
  frames.push_back(Frame());
  co_await NextFrame();
  frames.push_back(Frame());
  co_await WaitUntil([&flag] { return flag; });
  frames.push_back(Frame());
  Time::SetTimeScale(0.0f);  // real-time waits ignore the game clock
  co_await WaitRealtime(0.1f);
  frames.push_back(Frame());
  // The game clock has to run again before Child starts, since its WaitSeconds would make no
  // progress at scale 0.
  Time::SetTimeScale(1.0f);
  co_await Child(frames);
  frames.push_back(Frame());
}

TEST(Routines, NextFrameUntilRealtimeAndNested) {
  SceneHarness h;
  Host* host = MakeHost();
  std::vector<long long> frames;
  bool flag = false;
  host->StartRoutine(Steps(frames, flag));
  // The second entry comes with the first of these frames. The other two show that WaitUntil holds
  // the routine while the flag is false.
  h.Frames(3);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1] - frames[0], 1);
  flag = true;
  h.Frames(1);
  ASSERT_EQ(frames.size(), 3u);
  // With the start at frame n, the flag is seen at n + 4 and the 0.1 s real-time wait ends 3
  // frames later, at n + 7. Child then ends at n + 13.
  h.Frames(3);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[3] - frames[2], 3);
  h.Frames(6);
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_EQ(frames[4] - frames[3], 6);
  EXPECT_EQ(frames[5], frames[4]) << "the parent resumes in the frame its child ends";
}

// The first count happens inside StartRoutine, so after n frames the counter stands at n + 1. The
// loop has no end of its own and runs until its host or its handle stops it.
Routine CountEveryFrame(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame();
  }
}

TEST(Routines, StopByHandleAllAndOnDisable) {
  SceneHarness h;
  Host* host = MakeHost();
  int a = 0, b = 0;
  auto loop = CountEveryFrame;
  RoutineHandle ha = host->StartRoutine(loop(a));
  host->StartRoutine(loop(b));
  h.Frames(2);
  // Stops only the routine behind this handle: a stays at 1 + 2 = 3, while b goes on to 1 + 4 = 5.
  host->StopRoutine(ha);
  h.Frames(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  host->gameObject()->SetActive(false);
  h.Frames(2);
  EXPECT_EQ(b, 5) << "disabling the host stops its routines";
  host->gameObject()->SetActive(true);
  // Starting again counts a from 3 to 4 at once, and the one frame before the host goes makes it
  // 5.
  host->StartRoutine(loop(a));
  GameObject::Destroy(host->gameObject());
  h.Frames(3);  // destroyed at the end of the first frame: no crash, no more counting
  EXPECT_EQ(a, 5);
}

TEST(DelayedCalls, InvokeRepeatingAndCancelByName) {
  SceneHarness h;
  Host* host = MakeHost();
  std::vector<std::string> calls;
  host->Invoke("once", 0.1f, [&] { calls.push_back("once@" + std::to_string(Frame())); });
  host->InvokeRepeating("tick", 0.0f, 0.2f, [&] { calls.push_back("tick"); });
  host->Invoke("never", 0.05f, [&] { calls.push_back("never"); });
  EXPECT_TRUE(host->IsInvoking("never"));
  host->CancelInvoke("never");
  EXPECT_FALSE(host->IsInvoking("never"));
  const long long start = Frame();
  h.Frames(12);  // 0.4 s
  // Without this cancel the next 12 frames would reach 0.8 s and add ticks at 0.6 and 0.8 s.
  host->CancelInvoke("tick");
  h.Frames(12);
  // once at 0.1 s = 3 frames; ticks at 0.0, 0.2 and 0.4 s.
  EXPECT_EQ(calls, (std::vector<std::string>{"tick", "once@" + std::to_string(start + 3), "tick", "tick"}));
  // Due after 3 frames, but the host is gone at the end of the first, so the 10 frames below would
  // show the call if it survived.
  host->Invoke("late", 0.1f, [&] { calls.push_back("late"); });
  GameObject::Destroy(host->gameObject());
  h.Frames(10);
  EXPECT_EQ(calls.back(), "tick") << "a destroyed host's calls are cancelled";
}

TEST(DelayedCalls, ARunningCallCancelsAndAddsOthersAndRepeatingCallsKeepTheirCallable) {
  SceneHarness h;
  Host* host = MakeHost();
  std::vector<std::string> calls;
  const std::string longName = "ShowTheContinueButtonLater";  // past a short string's own buffer
  // Runs first in the first frame and cancels a call that is due in that same frame, so the cancel
  // must take effect while the due calls are being worked through.
  host->Invoke("first", 0.0f, [&] {
    calls.push_back("first");
    host->CancelInvoke(longName);
    // Enough calls to move the list while this one runs; they are due from the next frame.
    for (int i = 0; i < 40; ++i)
      host->Invoke("added", 0.0f, [&calls, i] {
        // Only the last of the 40 calls logs, so one entry shows that the additions ran through to
        // the end.
        if (i == 39) calls.push_back("added");
      });
  });
  host->Invoke(longName, 0.0f, [&] { calls.push_back("cancelled"); });
  std::array<char, 100> big{};  // a capture too large to be kept inline
  big[0] = 't';
  host->InvokeRepeating("tick", 0.0f, 1.0f / 30, [&calls, big] { calls.push_back(std::string(1, big[0])); });
  EXPECT_TRUE(host->IsInvoking(longName));
  // The first frame gives "first" and "t", the second "t" and "added". The second "t" also shows
  // that a repeating call still has its captures after it has run once.
  h.Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "t", "t", "added"}));
  EXPECT_FALSE(host->IsInvoking(longName));
  EXPECT_FALSE(host->IsInvoking("added"));
  // Registered from a literal and looked up through a separate string: names match by their text,
  // not their address.
  EXPECT_TRUE(host->IsInvoking(std::string("tick")));
  EXPECT_FALSE(host->IsInvoking("never asked for"));
  // Without a name it cancels all of this host's calls, including the repeating one, so the count
  // stays at 4.
  host->CancelInvoke();
  h.Frames(2);
  EXPECT_EQ(calls.size(), 4u);
}

TEST(Tweens, AnEndedTweensRecordIsReusedAndItsOldHandleTouchesNothing) {
  SceneHarness h;
  TweenManager& tweens = h.engine().tweens();
  Transform* t = GameObject::Create("a")->transform();
  // The completion holds a copy of this pointer, so a use count of 1 afterwards proves that the
  // ended tween let go of its captures.
  auto token = std::make_shared<int>(0);
  TweenHandle first = Tween::Scale(t, 2.0f, 0.1f).OnComplete([token] {});
  h.Frames(4);
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(token.use_count(), 1) << "an ended tween keeps its completion's captures";
  const size_t records = tweens.pooledRecords();
  std::vector<std::string> done;
  // The completion reads the scale to show that the end value, 3, is applied before it runs. It
  // then starts another tween while the manager is still handling this one.
  TweenHandle second = Tween::Scale(t, 3.0f, 0.1f).OnComplete([&] {
    done.push_back("second at " + std::to_string(t->localScale().x));
    Tween::Scale(t, 1.0f, 0.1f).OnComplete([&] { done.push_back("chained"); });
  });
  EXPECT_EQ(tweens.pooledRecords(), records) << "the ended tween's record was not reused";
  // If the old handle reached the reused record, this would replace the second tween's completion
  // and delay it by 5 s, far past the 8 frames below.
  first.OnComplete([&] { done.push_back("first"); }).SetDelay(5.0f);
  first.Kill(true);
  EXPECT_TRUE(second.IsActive()) << "an old handle reached the tween now in its record";
  // The second tween and the chained one take about 3 frames each, so both end within these 8.
  h.Frames(8);
  EXPECT_EQ(done, (std::vector<std::string>{"second at " + std::to_string(3.0f), "chained"}));
  EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(Tweens, CompleteInOrderOfEndTimeAndKillDoesNotComplete) {
  SceneHarness h;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  std::vector<std::string> done;
  // Started in the order a, b, c, c0 but ending after 0.3, 0.1, 0.2 and 0 s, so the completion
  // order cannot come from the order of creation.
  Tween::Scale(a->transform(), glm::vec3(2.0f), 0.3f).OnComplete([&] { done.push_back("a"); });
  Tween::Move(b->transform(), glm::vec3(1, 2, 0), 0.1f).OnComplete([&] { done.push_back("b"); });
  Tween::MoveX(c->transform(), 5.0f, 0.2f).OnComplete([&] { done.push_back("c"); });
  Tween::Scale(c->transform(), glm::vec3(0.0f), 0.0f).OnComplete([&] { done.push_back("c0"); });
  EXPECT_FLOAT_EQ(c->transform()->localScale().x, 0.0f) << "a tween of 0 s applies at once";
  // Four frames are 0.133 s: b has ended after 3 frames, c would need 6 and a needs 9.
  h.Frames(4);
  // Killing by target stops c's move partway without its completion, so "c" is missing from the
  // list below.
  Tween::Kill(c->transform());
  h.Frames(10);
  EXPECT_EQ(done, (std::vector<std::string>{"c0", "b", "a"}));
  EXPECT_FLOAT_EQ(a->transform()->localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(b->transform()->position().y, 2.0f);
  EXPECT_GT(c->transform()->position().x, 0.0f);
  EXPECT_LT(c->transform()->position().x, 5.0f) << "killed tweens stop where they are";
}

TEST(FrameLoop, FixedStepsAccumulateAtTwoHundredthsAndDeltaIsClamped) {
  SceneHarness h;
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  Counter* counter = GameObject::Create("c")->AddComponent<Counter>();
  h.Frames(1);  // fixed steps start once the component has started
  // Drops the steps of the first frame. A frame of 0.0333 s holds 1.67 steps of 0.02 s, so the
  // rest is carried over: 31 frames give 51 steps, the first frame 1, which leaves 50.
  counter->fixed = 0;
  h.Frames(30);  // 1 s at 30 fps = 50 fixed steps
  EXPECT_EQ(counter->fixed, 50);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 30);
  // The scale halves deltaTime, while unscaledDeltaTime keeps the full frame.
  Time::SetTimeScale(0.5f);
  h.Frames(1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 30);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 30);
}

}  // namespace
}  // namespace platform
