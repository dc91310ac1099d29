#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace platform {
namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  SceneHarness harness{{.resourceDir = std::string(HYMNAL_FIXTURE_DIR) + "/resources"}};
  PhysicsWorld& world = harness.engine().physics();

  // 30 frames a second and a fixed step of 0.02 s: one second is 50 steps.
  void OneSecond() { harness.Frames(30); }

  Rigidbody2D* Body(const std::string& name, glm::vec3 at, float radius = 0.5f) {
    // Fields set before the components wake, as templates and layouts do.
    harness.engine().BeginDeferredAwake();
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    auto* rb = o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->radius = radius;
    harness.engine().EndDeferredAwake();
    return rb;
  }
};

TEST_F(PhysicsTest, DynamicBodyFallsUnderGravityAndMovesItsObject) {
  Rigidbody2D* rb = Body("ball", {0, 10, 5});
  OneSecond();
  // 50 steps of semi-implicit Euler: y = 10 - g dt^2 n(n+1)/2, v = -g.
  glm::vec3 p = rb->transform()->position();
  EXPECT_NEAR(p.y, 10.0f - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.z, 5.0f);  // depth is the object's own
  EXPECT_FLOAT_EQ(rb->position().y, p.y);
}

TEST_F(PhysicsTest, GravityScaleVelocityAndBodyTypes) {
  Rigidbody2D* floating = Body("float", {0, 0, 0});
  floating->SetGravityScale(0.0f);
  floating->SetVelocity({2.0f, 0.0f});
  Rigidbody2D* fixed = Body("static", {5, 5, 0});
  fixed->SetBodyType(BodyType2D::Static);
  Rigidbody2D* kinematic = Body("kinematic", {-5, 0, 0});
  kinematic->SetBodyType(BodyType2D::Kinematic);
  kinematic->SetVelocity({0.0f, 1.0f});
  Rigidbody2D* heavy = Body("heavy", {20, 0, 0});
  heavy->SetGravityScale(2.0f);

  OneSecond();
  EXPECT_NEAR(floating->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(floating->transform()->position().y, 0.0f, 1e-6f);
  EXPECT_EQ(fixed->transform()->position(), glm::vec3(5, 5, 0));
  EXPECT_NEAR(kinematic->transform()->position().y, 1.0f, 1e-4f);  // no gravity on kinematic bodies
  EXPECT_NEAR(heavy->velocity().y, -2.0f * 9.81f, 1e-3f);
}

TEST_F(PhysicsTest, MassIsTheBodysWhateverTheShapeSize) {
  Rigidbody2D* small = Body("small", {0, 0, 0}, 0.1f);
  Rigidbody2D* big = Body("big", {10, 0, 0}, 3.0f);
  Rigidbody2D* heavy = Body("heavy", {20, 0, 0});
  heavy->SetMass(4.0f);
  for (Rigidbody2D* rb : {small, big, heavy}) {
    rb->SetGravityScale(0.0f);
    rb->AddForce({2.0f, 0.0f}, ForceMode2D::Impulse);
  }
  EXPECT_FLOAT_EQ(small->velocity().x, 2.0f);
  EXPECT_FLOAT_EQ(big->velocity().x, 2.0f);
  EXPECT_FLOAT_EQ(heavy->velocity().x, 0.5f);
}

TEST_F(PhysicsTest, BallComesToRestOnALoneBoxCollider) {
  GameObject* ground = GameObject::Create("ground");
  ground->transform()->SetPosition({0, -1, 0});
  auto* box = ground->AddComponent<BoxCollider2D>();
  box->size = {10.0f, 1.0f};  // top at y = -0.5
  box->Rebuild();             // a live collider takes new sizes on Rebuild
  EXPECT_TRUE(box->hasShape());
  EXPECT_EQ(box->attachedRigidbody(), nullptr);

  Rigidbody2D* ball = Body("ball", {0, 2, 0}, 0.25f);
  for (int i = 0; i < 4; ++i) OneSecond();
  EXPECT_NEAR(ball->transform()->position().y, -0.25f, 0.02f);
  EXPECT_NEAR(ball->velocity().y, 0.0f, 0.05f);

  // The lone collider's static body follows its object when code moves it.
  ground->transform()->SetPosition({0, -3, 0});
  OneSecond();
  EXPECT_LT(ball->transform()->position().y, -1.0f);
}

TEST_F(PhysicsTest, CodeMovesTeleportTheBodyAndInactiveBodiesStandStill) {
  Rigidbody2D* rb = Body("ball", {0, 0, 0});
  rb->SetGravityScale(0.0f);
  rb->transform()->SetPosition({3, 4, 0});
  rb->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  harness.Frames(1);
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(rb->position().y, 4.0f, 1e-5f);
  EXPECT_NEAR(rb->rotation(), 90.0f, 1e-3f);

  rb->SetGravityScale(1.0f);
  rb->gameObject()->SetActive(false);
  OneSecond();
  EXPECT_NEAR(rb->transform()->position().y, 4.0f, 1e-5f);
  rb->gameObject()->SetActive(true);
  OneSecond();
  EXPECT_LT(rb->transform()->position().y, 0.0f);
}

TEST_F(PhysicsTest, CollidersJoinTheNearestBodyWhateverTheOrderTheyWake) {
  // Collider added before the rigidbody, in one deferred wake (as templates build).
  harness.engine().BeginDeferredAwake();
  GameObject* parent = GameObject::Create("parent");
  auto* own = parent->AddComponent<CircleCollider2D>();
  GameObject* child = GameObject::Create("child", parent->transform());
  child->transform()->SetLocalPosition({1, 0, 0});
  auto* childBox = child->AddComponent<BoxCollider2D>();
  auto* rb = parent->AddComponent<Rigidbody2D>();
  harness.engine().EndDeferredAwake();
  EXPECT_EQ(own->attachedRigidbody(), rb);
  EXPECT_EQ(childBox->attachedRigidbody(), rb);
  EXPECT_EQ(world.bodyCount(), 1);

  // A rigidbody added to an object that already has a lone collider takes it over.
  GameObject* late = GameObject::Create("late");
  auto* lateCircle = late->AddComponent<CircleCollider2D>();
  EXPECT_EQ(world.bodyCount(), 2);
  auto* lateRb = late->AddComponent<Rigidbody2D>();
  EXPECT_EQ(lateCircle->attachedRigidbody(), lateRb);
  EXPECT_EQ(world.bodyCount(), 2);

  // Without its rigidbody the child's collider becomes a static body of its own.
  GameObject::Destroy(rb);
  harness.Frames(2);
  EXPECT_TRUE(childBox->hasShape());
  EXPECT_EQ(childBox->attachedRigidbody(), nullptr);
  glm::vec3 before = child->transform()->position();
  OneSecond();
  EXPECT_EQ(child->transform()->position(), before);

  GameObject::Destroy(parent);
  GameObject::Destroy(late);
  harness.Frames(1);
  EXPECT_EQ(world.bodyCount(), 0);
}

TEST(PhysicsWorldTest, ComponentsOutlivingTheWorldAreSafe) {
  // The engine destroys its objects first; a world dropped under live components must not
  // leave them pointing into it.
  auto world = std::make_unique<PhysicsWorld>();
  SceneHarness harness;
  GameObject* o = GameObject::Create("ball");
  o->AddComponent<Rigidbody2D>();
  o->AddComponent<CircleCollider2D>();
  EXPECT_EQ(Physics2D::gravity(), glm::vec2(0.0f, -9.81f));
  world->SetGravity({0, 0});
  EXPECT_EQ(world->gravity(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace platform
