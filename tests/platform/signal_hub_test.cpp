/*
 * Checks the process-wide signals through which listeners are called in the order they registered.
 * SignalHub::Get hands out one shared object per signal type, so a registration outlives the test
 * that made it unless it is removed. A listener is an owner paired with a member function, or a
 * lambda filed under an owner. Dispatch works on the list as it stood at the start, but skips
 * engine objects that have been deleted by the time their turn comes. The last tests run
 * components in a scene harness, where deletion has to clear their registrations.
 */
#include "platform/signals/signal_hub.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

// The hub tells signals apart by class, so LaneSignal and NeverTouchedSignal stay separate
// although both carry an int.
class NothingSignal : public Signal0 {};
class LaneSignal : public Signal1<int> {};
class PreviewSignal : public Signal3<std::string, float, float> {};
class NeverTouchedSignal : public Signal1<int> {};

// Listeners that write what they saw into one shared log.
struct Listener {
  std::string name;
  std::vector<std::string>* log;
  void OnLane(int lane) { log->push_back(name + std::to_string(lane)); }
  void OnOther(int lane) { log->push_back(name + "other" + std::to_string(lane)); }
  // A const method, to show that AddListener takes those as well.
  void OnConst(int lane) const { log->push_back(name + "const" + std::to_string(lane)); }
};

class SignalHubTest : public ::testing::Test {
 protected:
  LaneSignal& lanes = SignalHub::Get<LaneSignal>();
  std::vector<std::string> log;
  Listener a{"a", &log}, b{"b", &log};
  // The listeners die with each test but the signal does not; without this it would keep pointers
  // to dead objects and call them in the next test.
  void TearDown() override { lanes.RemoveAllListeners(); }
};

TEST_F(SignalHubTest, OneInstancePerTypeMadeOnFirstRequest) {
  EXPECT_EQ(&SignalHub::Get<LaneSignal>(), &lanes);
  // The two signal types are unrelated, so their addresses can only be compared as void pointers.
  EXPECT_NE(static_cast<void*>(&SignalHub::Get<NeverTouchedSignal>()), static_cast<void*>(&lanes));
  SignalHub::Get<NeverTouchedSignal>().Dispatch(3);  // nobody listens: nothing happens
  SignalHub::Get<NothingSignal>().Dispatch();
  EXPECT_EQ(SignalHub::Get<NeverTouchedSignal>().listenerCount(), 0u);
}

TEST_F(SignalHubTest, RegistrationOrderDuplicatesAndRemovalOfTheLastEqualOne) {
  lanes.AddListener(&a, &Listener::OnLane);
  lanes.AddListener(&b, &Listener::OnLane);
  lanes.AddListener(&a, &Listener::OnLane);  // twice: runs twice
  lanes.AddListener(&a, &Listener::OnOther);
  lanes.AddListener(&b, &Listener::OnConst);
  lanes.Dispatch(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1", "aother1", "bconst1"}));

  log.clear();
  // The order below tells which one went: had the first been removed, the log would start with b2
  // before a2.
  lanes.RemoveListener(&a, &Listener::OnLane);  // the last of the two goes
  lanes.Dispatch(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2", "aother2", "bconst2"}));

  // Same method of another object, another method of the same object, and a pair never
  // added: none of them is equal to a registered listener.
  Listener c{"c", &log};
  log.clear();
  // Removing something that is not registered does nothing and raises no error.
  lanes.RemoveListener(&c, &Listener::OnLane);
  lanes.RemoveListener(&b, &Listener::OnOther);
  lanes.Dispatch(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a3", "b3", "aother3", "bconst3"}));
  EXPECT_TRUE(lanes.HasListener(&a, &Listener::OnLane));
  EXPECT_FALSE(lanes.HasListener(&c, &Listener::OnLane));
}

TEST_F(SignalHubTest, DispatchRunsOverTheListAsItWasWhenItBegan) {
  Listener late{"late", &log};
  // The address of log serves only as the owner's identity here; the lambda does the work.
  lanes.AddListener(&log, [&](int lane) {
    log.push_back("changer" + std::to_string(lane));
    // The list is changed during the first dispatch only, so the second shows the result
    // undisturbed.
    if (lane == 1) {
      lanes.AddListener(&late, &Listener::OnLane);
      lanes.RemoveListener(&b, &Listener::OnLane);
    }
  });
  lanes.AddListener(&b, &Listener::OnLane);
  lanes.Dispatch(1);
  EXPECT_EQ(log, (std::vector<std::string>{"changer1", "b1"}));  // b was removed, yet still ran
  log.clear();
  lanes.Dispatch(2);
  EXPECT_EQ(log, (std::vector<std::string>{"changer2", "late2"}));
}

TEST_F(SignalHubTest, AThrowingListenerStopsTheDispatchAndReachesTheCaller) {
  lanes.AddListener(&a, &Listener::OnLane);
  lanes.AddListener(&log, [](int) { throw std::runtime_error("listener failed"); });
  lanes.AddListener(&b, &Listener::OnLane);
  EXPECT_THROW(lanes.Dispatch(4), std::runtime_error);
  // The listener after the throwing one was not reached; the next dispatch shows that the signal
  // still works afterwards.
  EXPECT_EQ(log, (std::vector<std::string>{"a4"}));

  lanes.RemoveListener(&log);  // lambdas go by owner
  log.clear();
  lanes.Dispatch(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a5", "b5"}));
}

TEST_F(SignalHubTest, PayloadsReachListenersInOrder) {
  struct Preview {
    std::string key;
    float start = 0, end = 0;
    void OnPreview(const std::string& k, float s, float e) {
      key = k;
      start = s;
      end = e;
    }
  } preview;
  auto& signal = SignalHub::Get<PreviewSignal>();
  signal.AddListener(&preview, &Preview::OnPreview);
  signal.Dispatch("hymn", 12.5f, 30.0f);
  EXPECT_EQ(preview.key, "hymn");
  EXPECT_EQ(preview.start, 12.5f);
  EXPECT_EQ(preview.end, 30.0f);
  // TearDown clears only the lane signal, and preview is a local, so this test must take its own
  // listener off.
  signal.RemoveAllListeners(&preview);
  EXPECT_EQ(signal.listenerCount(), 0u);
}

// Listens from Awake, by member function and by lambda, and never removes either.
class ForgetfulListener : public Component {
 public:
  // Awake registers before the test can fill in these fields, so they must be set before the first
  // dispatch.
  std::vector<std::string>* log = nullptr;
  std::string name;
  // Two registrations per component, so each dispatch writes two lines for it, such as k1 and
  // kfn1.
  void Awake() override {
    SignalHub::Get<LaneSignal>().AddListener(this, &ForgetfulListener::OnLane);
    SignalHub::Get<LaneSignal>().AddListener(
        this, [this](int lane) { log->push_back(name + "fn" + std::to_string(lane)); });
  }
  void OnLane(int lane) { log->push_back(name + std::to_string(lane)); }
  const char* TypeName() const override { return "ForgetfulListener"; }
};

TEST_F(SignalHubTest, ListenersOfADeletedEngineObjectAreNeverCalledAgain) {
  SceneHarness h;
  GameObject* holder = GameObject::Create("holder");
  auto* kept = holder->AddComponent<ForgetfulListener>();
  auto* dropped = holder->AddComponent<ForgetfulListener>();
  auto* gone = GameObject::Create("gone")->AddComponent<ForgetfulListener>();
  for (auto [c, n] : {std::pair{kept, "k"}, std::pair{dropped, "d"}, std::pair{gone, "g"}}) {
    c->log = &log;
    c->name = n;
  }
  lanes.AddListener(&a, &Listener::OnLane);  // not an engine object: stays until removed
  lanes.Dispatch(1);
  EXPECT_EQ(log, (std::vector<std::string>{"k1", "kfn1", "d1", "dfn1", "g1", "gfn1", "a1"}));

  GameObject::Destroy(dropped);             // the component alone
  GameObject::Destroy(gone->gameObject());  // the whole object
  lanes.Dispatch(2);                        // destroying waits for the end of the frame: all still listen
  // Three components with two lines each plus a make 7 per dispatch, so 14 after two.
  EXPECT_EQ(log.size(), 14u);
  // Finishing a frame carries out the pending destruction.
  h.Frames(1);
  log.clear();
  lanes.Dispatch(3);
  EXPECT_EQ(log, (std::vector<std::string>{"k3", "kfn3", "a3"}));
  // What remains is the two registrations of kept and the one of a; its sibling's deletion did not
  // touch kept, though they share a game object.
  EXPECT_EQ(lanes.listenerCount(), 3u);
  EXPECT_TRUE(lanes.HasListener(kept, &ForgetfulListener::OnLane));

  // Explicit removal still works beside it.
  lanes.RemoveListener(kept, &ForgetfulListener::OnLane);
  // The call above removed the member function; this one removes the lambda, which can only be
  // named by its owner.
  lanes.RemoveListener(kept);
  log.clear();
  lanes.Dispatch(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a4"}));
}

TEST_F(SignalHubTest, AListenerDeletedByAnEarlierOneInTheSameDispatchIsSkipped) {
  SceneHarness h;
  ForgetfulListener* victim = nullptr;
  // Registered before the victim exists, so it runs first. It captures the pointer by reference
  // and sees the value assigned below.
  lanes.AddListener(&log, [&](int) { h.engine().DestroyImmediate(victim->gameObject()); });
  victim = GameObject::Create("victim")->AddComponent<ForgetfulListener>();
  victim->log = &log;
  victim->name = "v";
  lanes.Dispatch(1);
  // The victim was still in the list when the dispatch began. Unlike a listener that was merely
  // removed, which still runs, a deleted one must be passed over, since calling it would touch
  // freed memory.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(lanes.listenerCount(), 1u);
}

}  // namespace
}  // namespace platform
