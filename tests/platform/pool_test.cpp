/*
 * Exercises an object pool inside a live scene, covering how copies are made, placed, taken back
 * and handed out again. A test first configures the pool through MakePool with a factory or a
 * prototype, then alternates Take and Return while checking the counts, the parent and the active
 * state. Probe components log each enabling with the world position at that moment, which shows
 * whether a copy was placed before it ran. The last test covers a pool with no source, a double
 * return, a foreign object and a copy destroyed outside the pool.
 */
#include "platform/core/game_object.h"
#include "platform/core/object_pool.h"
#include "platform/harness/scene_harness.h"
#include "platform/log_capture.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/util/log.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace platform {
namespace {

// Records where its object stood each time it was enabled.
class Probe : public Component {
 public:
  int awakes = 0;
  std::vector<glm::vec3> enabledAt;
  void Awake() override { ++awakes; }
  void OnEnable() override { enabledAt.push_back(transform()->position()); }
};

// glm's quaternion constructor takes w first, so this is the identity rotation.
const glm::quat NO_TURN{1.0f, 0.0f, 0.0f, 0.0f};

class PoolTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the harness must stay above the objects created in
  // its scene.
  SceneHarness harness{{.resourceDir = std::string(HYMNAL_FIXTURE_DIR) + "/resources"}};
  GameObject* poolObject = GameObject::Create("pool");
  GameObject* lane = GameObject::Create("lane");

  // Runs setUp between the deferred-wake calls, so the pool wakes with its source and prewarmCount
  // already set. Assigned after waking, prewarmCount would come too late for the copies that are
  // expected as soon as this returns.
  ObjectPool* MakePool(std::function<void(ObjectPool&)> setUp) {
    harness.engine().BeginDeferredAwake();
    auto* pool = poolObject->AddComponent<ObjectPool>();
    setUp(*pool);
    harness.engine().EndDeferredAwake();
    return pool;
  }
  static GameObject* ProbeFactory(Transform* parent) {
    GameObject* o = GameObject::Create("note", parent);
    o->AddComponent<Probe>();
    return o;
  }
};

TEST_F(PoolTest, TakesACopyOfATemplateAtAPlaceAndReusesItOnceReturned) {
  // An offset parent tells world from local placement: were (3, 4, 0) taken as local, the note
  // would stand at x = 103.
  lane->transform()->SetPosition({100, 0, 0});
  auto prefab = harness.engine().resources().LoadTemplate("Prefabs/Dad");
  ASSERT_NE(prefab, nullptr);
  ObjectPool* pool = MakePool(
      [&](ObjectPool& p) { p.factory = [prefab](Transform* parent) { return Instantiate(*prefab, parent); }; });

  GameObject* note = pool->Take({3, 4, 0}, NO_TURN, lane->transform());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->name, "Dad");
  EXPECT_EQ(note->transform()->parent(), lane->transform());
  EXPECT_EQ(note->transform()->position(), glm::vec3(3, 4, 0));
  EXPECT_TRUE(note->activeInHierarchy());
  EXPECT_TRUE(pool->Owns(note));
  EXPECT_EQ(pool->totalCount(), 1);

  pool->Return(note);
  EXPECT_FALSE(note->activeSelf());
  EXPECT_EQ(note->transform()->parent(), poolObject->transform());
  EXPECT_EQ(pool->inactiveCount(), 1);

  GameObject* again = pool->Take({-2, 7, 0}, NO_TURN, lane->transform());
  EXPECT_EQ(again, note);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform()->position(), glm::vec3(-2, 7, 0));
  EXPECT_EQ(pool->inactiveCount(), 0);
  EXPECT_EQ(pool->totalCount(), 1);

  GameObject* second = pool->Take();  // at the pool, under the pool
  // The first copy is still out under the lane, so the pool has to build another and the total
  // goes from 1 to 2.
  EXPECT_NE(second, note);
  EXPECT_EQ(second->transform()->parent(), poolObject->transform());
  EXPECT_EQ(pool->totalCount(), 2);
  EXPECT_EQ(pool->DumpState(), R"({"inactive":0,"total":2})");
}

TEST_F(PoolTest, CopiesWakeAndReEnableOnlyOncePlaced) {
  ObjectPool* pool = MakePool([](ObjectPool& p) {
    p.factory = ProbeFactory;
    p.prewarmCount = 2;
  });
  EXPECT_EQ(pool->inactiveCount(), 2);
  EXPECT_EQ(pool->totalCount(), 2);

  GameObject* a = pool->Take({1, 1, 0}, NO_TURN, lane->transform());
  auto* probe = a->GetComponent<Probe>();
  EXPECT_EQ(probe->awakes, 1);  // a waiting copy has run nothing
  // Exactly one entry, at the requested place: enabling the copy before moving it would record
  // another position.
  EXPECT_EQ(probe->enabledAt, std::vector<glm::vec3>{glm::vec3(1, 1, 0)});

  pool->Return(a);
  // Both prewarmed copies are waiting here, and the check on the first probe needs the one just
  // returned to come out first.
  pool->Take({5, 6, 0}, NO_TURN, lane->transform());
  EXPECT_EQ(probe->enabledAt.back(), glm::vec3(5, 6, 0));

  // A fresh copy (none waiting now but one) and then one made on demand.
  pool->Take({2, 2, 0}, NO_TURN, nullptr);
  GameObject* made = pool->Take({7, 8, 0}, NO_TURN, nullptr);
  EXPECT_EQ(pool->totalCount(), 3);
  EXPECT_EQ(made->GetComponent<Probe>()->enabledAt, std::vector<glm::vec3>{glm::vec3(7, 8, 0)});
}

TEST_F(PoolTest, CopiesAnInactivePrototypeWithItsChildren) {
  // The static initializer registers the cloner once per process. Its empty body copies no fields,
  // so a cloned Probe starts with its own empty history, as the single-entry check at the end
  // requires.
  static bool registered = [] {
    RegisterCloner<Probe>([](const Probe&, Probe&, const CloneMap&) {});
    return true;
  }();
  (void)registered;
  GameObject* prototype = GameObject::Create("notePrototype");
  prototype->AddComponent<Probe>();
  GameObject::Create("tail", prototype->transform())->transform()->SetLocalPosition({0, -1, 0});
  prototype->SetActive(false);

  ObjectPool* pool = MakePool([&](ObjectPool& p) { p.prototype = prototype; });
  GameObject* copy = pool->Take({0, 10, 0}, NO_TURN, lane->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, prototype);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(prototype->activeSelf());
  ASSERT_EQ(copy->transform()->childCount(), 1);
  // The child's local offset of -1 is kept under the copy placed at y = 10, giving 9 in world
  // space.
  EXPECT_EQ(copy->transform()->GetChild(0)->position(), glm::vec3(0, 9, 0));
  EXPECT_EQ(copy->GetComponent<Probe>()->enabledAt, std::vector<glm::vec3>{glm::vec3(0, 10, 0)});
}

TEST_F(PoolTest, MisuseIsReportedAndChangesNothingElse) {
  testing::LogCapture log;
  int errors = Log::ErrorCount();
  ObjectPool* empty = MakePool([](ObjectPool&) {});
  EXPECT_EQ(empty->Take(), nullptr);
  EXPECT_EQ(empty->Take(), nullptr);
  // Both calls return null, but the missing source is logged only the first time.
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_EQ(log.Count({"error", "pool"}), 1);

  // A source assigned after waking, and even after failed takes, is picked up by the next Take.
  empty->factory = ProbeFactory;
  GameObject* a = empty->Take();
  GameObject* b = empty->Take();
  empty->Return(a);
  empty->Return(a);  // twice: still one waiting copy
  EXPECT_EQ(empty->inactiveCount(), 1);

  GameObject* stranger = GameObject::Create("stranger", lane->transform());
  // An object the pool did not make is switched off and warned about, but stays under its own
  // parent and is not adopted.
  empty->Return(stranger);
  EXPECT_FALSE(stranger->activeSelf());
  EXPECT_EQ(stranger->transform()->parent(), lane->transform());
  EXPECT_FALSE(empty->Owns(stranger));
  EXPECT_EQ(log.Count({"warn", "stranger"}), 1);

  GameObject::Destroy(b);  // copies destroyed elsewhere are forgotten
  harness.Frames(1);
  // Two copies existed; with b gone only a is left, still waiting, so the next Take returns it.
  EXPECT_EQ(empty->totalCount(), 1);
  EXPECT_EQ(empty->Take(), a);
}

}  // namespace
}  // namespace platform
