// Object lifecycle, scenes and survive-load objects through a headless engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"

namespace platform {
namespace {

// One log for the whole process. It outlives each test, so a test clears it after making its
// harness and before the part whose events it compares.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Logs its lifecycle callbacks as "tag.Callback", so comparing the whole log checks the order of
// the calls and also catches missing and extra ones.
class Probe : public Component {
 public:
  explicit Probe(std::string t) : tag(std::move(t)) {}
  std::string tag;
  void Awake() override { Events().push_back(tag + ".Awake"); }
  void OnEnable() override { Events().push_back(tag + ".OnEnable"); }
  void Start() override { Events().push_back(tag + ".Start"); }
  void Update() override {
    if (logUpdates) Events().push_back(tag + ".Update");
    ++updates;
  }
  void OnDisable() override { Events().push_back(tag + ".OnDisable"); }
  void OnDestroy() override { Events().push_back(tag + ".OnDestroy"); }
  bool logUpdates = true;
  int updates = 0;
};

// The object is placed under its parent before the component is added. Under an active parent the
// probe therefore logs Awake and OnEnable inside this call, and under an inactive one it logs
// nothing yet.
GameObject* MakeProbe(const std::string& name, const std::string& tag, Transform* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<Probe>(tag);
  return o;
}

TEST(Lifecycle, CreateStartUpdateDisableDestroyInOrder) {
  SceneHarness h;
  Events().clear();
  GameObject* o = MakeProbe("o", "a");
  // Awake and OnEnable run at creation; Start waits for the next frame, before Update.
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  // The first frame gives Start and then Update, the second only Update.
  h.Frames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
  Events().clear();
  o->SetActive(false);
  // A frame spent inactive adds no Update, and activating again runs OnEnable inside SetActive
  // without a second Awake.
  h.Frames(1);
  o->SetActive(true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
  Events().clear();
  GameObject::Destroy(o);
  // Destroy is deferred to the end of the frame: the object is still there until then.
  EXPECT_EQ(GameObject::Find("o"), o);
  EXPECT_TRUE(Events().empty());
  // The log expected for the object's last frame has no Update, only OnDisable followed by
  // OnDestroy.
  h.Frames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("o"), nullptr);
}

TEST(Lifecycle, DeactivatingAParentDisablesActiveDescendantsOnly) {
  SceneHarness h;
  Events().clear();
  GameObject* parent = MakeProbe("parent", "p");
  GameObject* child = MakeProbe("child", "c", parent->transform());
  GameObject* off = MakeProbe("off", "x", parent->transform());
  // This child is already off by its own flag, so switching the parent must neither disable it a
  // second time nor enable it when the parent comes back.
  off->SetActive(false);
  h.Frames(1);
  Events().clear();
  parent->SetActive(false);
  // activeSelf is the object's own flag and stays true; activeInHierarchy also depends on the
  // parents.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Events(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  Events().clear();
  h.Frames(2);
  EXPECT_TRUE(Events().empty()) << "inactive objects must not update";
  parent->SetActive(true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST(Lifecycle, ObjectCreatedInactiveWakesWhenFirstActivated) {
  SceneHarness h;
  Events().clear();
  // The parent carries no probe, so the log can hold only the child's events.
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  MakeProbe("child", "c", parent->transform());
  EXPECT_TRUE(Events().empty());
  parent->SetActive(true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST(Scenes, LoadReplacesObjectsKeepsSurvivorsAndResetsLevelTime) {
  // A scene is a function that builds its objects. It is registered by name before the harness
  // that starts in it is made.
  Engine::RegisterScene("TestSceneA", [] {
    MakeProbe("a1", "a1");
    GameObject* keep = MakeProbe("keeper", "k");
    GameObject::DontDestroyOnLoad(keep);
  });
  Engine::RegisterScene("TestSceneB", [] { MakeProbe("b1", "b1"); });
  SceneHarness h({.scene = "TestSceneA"});
  // Three frames at 30 fps bring the level time to about 0.1 s, so the later check against one
  // frame (1/30 s) passes only if the load reset it.
  h.Frames(3);
  EXPECT_EQ(h.engine().activeSceneName(), "TestSceneA");
  Events().clear();
  auto op = h.engine().LoadSceneAsync("TestSceneB");
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(GameObject::Find("a1"), nullptr) << "the switch waits for the end of a frame";
  h.Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(h.engine().activeSceneName(), "TestSceneB");
  EXPECT_EQ(GameObject::Find("a1"), nullptr);
  ASSERT_NE(GameObject::Find("keeper"), nullptr);
  ASSERT_NE(GameObject::Find("b1"), nullptr);
  EXPECT_LT(Time::timeSinceLevelLoad(), 1.0 / 30 + 1e-6);
  // The old scene's objects were disabled and destroyed; the survivor saw neither.
  std::vector<std::string> teardown;
  // The log may also hold updates and the waking of b1, so only the teardown events are picked out
  // for the comparison.
  for (auto& e : Events())
    if (e.find("OnDisable") != std::string::npos || e.find("OnDestroy") != std::string::npos)
      teardown.push_back(e);
  EXPECT_EQ(teardown, (std::vector<std::string>{"a1.OnDisable", "a1.OnDestroy"}));
}

TEST(Scenes, UnknownSceneIsRefusedAndTheCurrentOneStays) {
  Engine::RegisterScene("TestSceneC", [] { MakeProbe("c1", "c1"); });
  SceneHarness h({.scene = "TestSceneC"});
  auto op = h.engine().LoadSceneAsync("NoSuchScene");
  // A valid load would have switched at the end of the first of these frames, so the scene has had
  // time to change if the request had been accepted.
  h.Frames(3);
  EXPECT_EQ(h.engine().activeSceneName(), "TestSceneC");
  EXPECT_NE(GameObject::Find("c1"), nullptr);
}

TEST(Lifecycle, EndOfRunDeliversQuitOnceAndPauseOnChange) {
  SceneHarness h;
  struct AppEvents : Component {
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* events = GameObject::Create("app")->AddComponent<AppEvents>();
  // The second Pause changes nothing, so the component hears "pause" once.
  h.engine().InjectEvent({.type = InputEventType::Pause});
  h.engine().InjectEvent({.type = InputEventType::Pause});
  h.Frames(1);
  h.engine().InjectEvent({.type = InputEventType::Resume});
  // Resume and Quit wait together for the next frame and are delivered in the order they were
  // injected, so "resume" comes before "quit".
  h.engine().InjectEvent({.type = InputEventType::Quit});
  h.engine().Run(10);  // the quit event ends the run; the end of the run adds no second quit
  EXPECT_EQ(events->seen, (std::vector<std::string>{"pause", "resume", "quit"}));

  SceneHarness again;
  auto* later = GameObject::Create("app")->AddComponent<AppEvents>();
  again.engine().Run(3);  // a run that ends by its length still tells the game it quits
  EXPECT_EQ(later->seen, (std::vector<std::string>{"quit"}));
}

}  // namespace
}  // namespace platform
