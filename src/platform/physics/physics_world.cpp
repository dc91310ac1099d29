/*
 * Owns the Box2D world and steps it in a fixed order: attach colliders still without a shape, copy
 * moved transforms into bodies, simulate, copy the results back. Components add and remove
 * themselves from two lists of plain pointers that own nothing. When the world goes first, its
 * destructor has the listed components drop their pointers, so their own destructors then leave
 * Box2D alone.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/service_slot.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace platform {
namespace {
constexpr float DEFAULT_GRAVITY = -9.81f;

// An item not in the list is no error: a disabled collider is removed again by its destructor.
template <typename T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0.0f, DEFAULT_GRAVITY))) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world forget their Box2D pointers; the world frees the bodies.
  for (Collider2D* collider : colliders_) collider->Release();
  for (Rigidbody2D* body : bodies_) body->Release();
  colliders_.clear();
  bodies_.clear();
}

PhysicsWorld& PhysicsWorld::Get() { return *ServiceSlot<PhysicsWorld>::Get(); }
PhysicsWorld* PhysicsWorld::Install(PhysicsWorld* world) { return ServiceSlot<PhysicsWorld>::Install(world); }

glm::vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(glm::vec2 g) {
  world_->SetGravity(b2Vec2(g.x, g.y));
  // Sleeping bodies would not notice the change.
  for (Rigidbody2D* body : bodies_)
    if (body->body_) body->body_->SetAwake(true);
}

void PhysicsWorld::Step(float dt) {
  // A zero or negative dt also skips the attaching and the transform reads.
  if (dt <= 0.0f) return;
  // Colliders whose body did not exist yet when they were enabled, or whose rigidbody went.
  // Copies: attaching can add a lone collider's body, never a collider.
  std::vector<Collider2D*> colliders = colliders_;
  for (Collider2D* collider : colliders)
    if (!collider->fixture_ && collider->isActiveAndEnabled()) collider->Attach();

  std::vector<Rigidbody2D*> bodies = bodies_;
  for (Rigidbody2D* body : bodies)
    if (body->body_ && body->isActiveAndEnabled()) body->ReadTransform();
  // A disabled collider has no ownBody_, as Detach destroyed it, so no active check is needed; a
  // disabled rigidbody keeps its body and does need one.
  for (Collider2D* collider : colliders)
    if (collider->ownBody_) collider->ReadTransform();

  world_->Step(dt, velocityIterations, positionIterations);

  for (Rigidbody2D* body : bodies)
    if (body->body_ && body->isActiveAndEnabled() && body->type_ != BodyType2D::Static) body->WriteTransform();
}

// Counts disabled rigidbodies too, since their bodies stay in the Box2D world.
int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

void PhysicsWorld::Add(Rigidbody2D* body) {
  if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end()) bodies_.push_back(body);
}
void PhysicsWorld::Remove(Rigidbody2D* body) { Erase(bodies_, body); }
void PhysicsWorld::Add(Collider2D* collider) {
  if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
    colliders_.push_back(collider);
}
void PhysicsWorld::Remove(Collider2D* collider) { Erase(colliders_, collider); }

namespace Physics2D {
glm::vec2 gravity() { return PhysicsWorld::Get().gravity(); }
void SetGravity(glm::vec2 g) { PhysicsWorld::Get().SetGravity(g); }
}  // namespace Physics2D

}  // namespace platform
