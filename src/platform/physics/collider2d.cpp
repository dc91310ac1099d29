/*
 * Gives each collider one Box2D fixture, hung on the nearest rigidbody's body or on a static body
 * the collider owns. Enabling registers with the world and attaches; disabling detaches and
 * unregisters. An attach that cannot finish yet leaves fixture_ null, and PhysicsWorld::Step tries
 * it again. The subclasses only size and build the shape; where it goes is worked out in Attach.
 */
#include "platform/physics/collider2d.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_sync.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace pd = physics_detail;

namespace {
// Box2D rejects shapes without area; the smallest we make is a tenth of its linear slop.
constexpr float MIN_EXTENT = 0.0005f;
}  // namespace

Collider2D::~Collider2D() {
  if (world_) {
    Detach();
    world_->Remove(this);
  }
}

void Collider2D::OnEnable() {
  if (!world_) world_ = &PhysicsWorld::Get();
  world_->Add(this);
  Attach();
}

void Collider2D::OnDisable() {
  if (!world_) return;
  Detach();
  world_->Remove(this);
}

void Collider2D::Rebuild() {
  if (!world_) return;
  Detach();
  if (isActiveAndEnabled()) Attach();
}

void Collider2D::Attach() {
  // Does nothing while a shape exists, which is why Rebuild detaches first.
  if (fixture_ || !world_) return;
  b2FixtureDef def;
  def.friction = friction;
  def.restitution = std::clamp(bounciness, 0.0f, 1.0f);
  def.density = std::max(density, 0.0f);
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);

  Transform* t = transform();
  glm::vec3 lossy = t->lossyScale();
  // Mirrored objects have a negative scale, but extents need its magnitude.
  glm::vec2 scale{std::abs(lossy.x), std::abs(lossy.y)};
  float myAngle = pd::ZAngle(t->rotation());

  Rigidbody2D* rb = gameObject()->GetComponentInParent<Rigidbody2D>();
  if (rb) {
    // A rigidbody that has not woken yet takes this collider when it does (or on the next step).
    if (!rb->body_) return;
    b2Body* body = rb->body_;
    glm::vec3 worldCenter = t->TransformPoint(glm::vec3(offset, 0.0f));
    b2Vec2 bodyPos = body->GetPosition();
    float bodyAngle = body->GetAngle();
    // The centre as the body sees it: a body at (2, 1) turned 90 degrees and a centre at (2, 3)
    // differ by (0, 2), which turned back by 90 degrees is (2, 0).
    glm::vec2 local = pd::Rotate(glm::vec2(worldCenter.x - bodyPos.x, worldCenter.y - bodyPos.y), -bodyAngle);
    fixture_ = CreateShape(body, def, local, myAngle - bodyAngle, scale);
    if (!fixture_) return;
    rigidbody_ = rb;
    // Listed before ApplyMass, which treats an empty list as a body without shapes.
    rb->colliders_.push_back(this);
    rb->ApplyMass();
    return;
  }

  // No rigidbody: a static body of our own at the object, following its transform.
  glm::vec3 p = t->position();
  b2BodyDef bodyDef;
  bodyDef.type = b2_staticBody;
  bodyDef.position.Set(p.x, p.y);
  bodyDef.angle = myAngle;
  bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(this);
  ownBody_ = world_->world()->CreateBody(&bodyDef);
  syncedPosition_ = {p.x, p.y};
  syncedAngle_ = myAngle;
  // The body already has the object's position and angle, so only the scale is left: offset (0.5,
  // 0) at scale 2 lands at (1, 0).
  fixture_ = CreateShape(ownBody_, def, offset * scale, 0.0f, scale);
  if (!fixture_) {
    world_->world()->DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
}

void Collider2D::Detach() {
  if (rigidbody_) {
    Rigidbody2D* rb = rigidbody_;
    if (fixture_ && rb->body_) rb->body_->DestroyFixture(fixture_);
    auto& list = rb->colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    rigidbody_ = nullptr;
    fixture_ = nullptr;
    // Box2D recomputed the mass from the remaining densities when the fixture went; this restores
    // the set mass.
    rb->ApplyMass();
  }
  if (ownBody_) {
    // The fixture goes with the body.
    if (world_) world_->world()->DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
  fixture_ = nullptr;
}

void Collider2D::Release() {
  fixture_ = nullptr;
  ownBody_ = nullptr;
  rigidbody_ = nullptr;
  world_ = nullptr;
}

void Collider2D::ReadTransform() {
  if (!ownBody_) return;
  glm::vec3 p = transform()->position();
  glm::vec2 now{p.x, p.y};
  float angle = pd::ZAngle(transform()->rotation());
  // Scale is not compared, so a changed scale takes effect through Rebuild.
  if (!pd::Moved(now, syncedPosition_, angle, syncedAngle_)) return;
  ownBody_->SetTransform(b2Vec2(now.x, now.y), angle);
  pd::WakeTouching(ownBody_);
  syncedPosition_ = now;
  syncedAngle_ = angle;
}

b2Fixture* CircleCollider2D::CreateShape(b2Body* body, const b2FixtureDef& def, glm::vec2 center, float /*angle*/,
                                         glm::vec2 scale) {
  b2CircleShape shape;
  shape.m_p.Set(center.x, center.y);
  // A circle cannot stretch, so the larger axis wins: radius 0.5 at scale (2, 3) gives 1.5.
  shape.m_radius = std::max(std::abs(radius) * std::max(scale.x, scale.y), MIN_EXTENT);
  b2FixtureDef withShape = def;
  withShape.shape = &shape;
  return body->CreateFixture(&withShape);
}

b2Fixture* BoxCollider2D::CreateShape(b2Body* body, const b2FixtureDef& def, glm::vec2 center, float angle,
                                      glm::vec2 scale) {
  b2PolygonShape shape;
  // SetAsBox takes half extents: width 1 at scale 3 gives 1.5.
  float hx = std::max(std::abs(size.x) * scale.x * 0.5f, MIN_EXTENT);
  float hy = std::max(std::abs(size.y) * scale.y * 0.5f, MIN_EXTENT);
  shape.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle);
  // CreateFixture clones the shape, so a local one will do.
  b2FixtureDef withShape = def;
  withShape.shape = &shape;
  return body->CreateFixture(&withShape);
}

}  // namespace platform
