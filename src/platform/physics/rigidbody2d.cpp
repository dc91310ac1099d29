/*
 * Wraps one Box2D body and keeps it in line with the object's transform. Setters store their value
 * and pass it on when the body exists; Awake builds the body from the stored values and takes over
 * colliders below it. PhysicsWorld::Step calls ReadTransform before simulating and WriteTransform
 * after; syncedPosition_ and syncedAngle_ hold the pose both sides last agreed on, which tells a
 * move by code from one by physics. Box2D recomputes mass from densities when shapes, type or
 * fixed rotation change, so ApplyMass follows to restore mass_.
 */
#include "platform/physics/rigidbody2d.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_sync.h"
#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {
namespace pd = physics_detail;

namespace {
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

b2BodyType ToBox2D(BodyType2D type) {
  switch (type) {
    case BodyType2D::Static: return b2_staticBody;
    case BodyType2D::Kinematic: return b2_kinematicBody;
    case BodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

const char* BodyTypeName(BodyType2D type) {
  switch (type) {
    case BodyType2D::Static: return "static";
    case BodyType2D::Kinematic: return "kinematic";
    case BodyType2D::Dynamic: break;
  }
  return "dynamic";
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (world_) {
    // Shapes of other objects' colliders go with the body; they find a new one on the next step.
    for (Collider2D* c : colliders_) {
      // Cleared before DestroyBody frees the fixtures, so no collider later destroys one a second
      // time.
      c->fixture_ = nullptr;
      c->rigidbody_ = nullptr;
    }
    colliders_.clear();
    if (body_) world_->world()->DestroyBody(body_);
    world_->Remove(this);
  }
  body_ = nullptr;
  world_ = nullptr;
}

// Makes no Box2D call: PhysicsWorld's destructor runs this just before the b2World frees its
// bodies itself.
void Rigidbody2D::Release() {
  for (Collider2D* c : colliders_) {
    c->fixture_ = nullptr;
    c->rigidbody_ = nullptr;
  }
  colliders_.clear();
  body_ = nullptr;
  world_ = nullptr;
}

void Rigidbody2D::Awake() {
  if (body_) return;
  world_ = &PhysicsWorld::Get();
  glm::vec3 p = transform()->position();
  float angle = pd::ZAngle(transform()->rotation());
  b2BodyDef def;
  def.type = ToBox2D(type_);
  def.position.Set(p.x, p.y);
  def.angle = angle;
  def.linearVelocity.Set(velocity_.x, velocity_.y);
  def.angularVelocity = angularVelocity_ * DEG_TO_RAD;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = fixedRotation_;
  def.enabled = false;  // OnEnable puts it in the simulation
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->world()->CreateBody(&def);
  syncedPosition_ = {p.x, p.y};
  syncedAngle_ = angle;
  world_->Add(this);

  // Colliders below that woke first, waiting for this body or holding a static one of their own.
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true)) {
    if (c->rigidbody_ || !c->isActiveAndEnabled()) continue;
    // A child with a nearer Rigidbody2D belongs to that one.
    if (c->gameObject()->GetComponentInParent<Rigidbody2D>() != this) continue;
    // Detach destroys a static body of the collider's own; Attach can then use this rigidbody
    // because body_ is set by now.
    c->Detach();
    c->Attach();
  }
  // Attach has applied the mass for colliders taken here; this covers a body with none.
  ApplyMass();
}

void Rigidbody2D::OnEnable() {
  if (!body_) return;
  // Step skips disabled bodies, so the object may have moved meanwhile. Reading first lets the
  // body enter the simulation at the new place.
  ReadTransform();
  body_->SetEnabled(true);
  body_->SetAwake(true);
}

void Rigidbody2D::OnDisable() {
  if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || type_ != BodyType2D::Dynamic) return;
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  b2MassData wanted;
  wanted.mass = mass_;
  wanted.center = data.center;
  float centerSq = b2Dot(data.center, data.center);
  bool hasShapes = !colliders_.empty() && data.mass > 0.0f;
  // Inertia about the centre scales with the mass; Box2D keeps it about the body origin.
  float inertiaAtCenter = hasShapes ? (data.I - data.mass * centerSq) * (mass_ / data.mass) : 0.0f;
  // Shifts the inertia back to the body origin. A 1x1 box of density 1 centred at (1, 0) has mass
  // 1 and I = 1/6 + 1; with mass_ 3 the inertia about the centre is 1/6 * 3 = 0.5, and 0.5 + 3 * 1
  // = 3.5 is passed on.
  wanted.I = inertiaAtCenter > 0.0f ? inertiaAtCenter + mass_ * centerSq : 0.0f;
  body_->SetMassData(&wanted);
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
  type_ = type;
  if (!body_) return;
  body_->SetType(ToBox2D(type));
  ApplyMass();
}

glm::vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(glm::vec2 v) {
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() / DEG_TO_RAD : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * DEG_TO_RAD);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // Box2D does not wake a body for a new gravity scale, so one asleep would stay where it is.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetMass(float mass) {
  // Zero, negative and NaN all become 1e-4, which also keeps the divisor in AddForce above zero.
  mass_ = mass > 0.0f ? mass : 1e-4f;  // a dynamic body needs some mass
  ApplyMass();
}

void Rigidbody2D::SetDrag(float drag) {
  drag_ = std::max(0.0f, drag);
  if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (body_) {
    body_->SetFixedRotation(fixed);
    ApplyMass();
  }
}

void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
  // An impulse of 6 on mass 2 adds 3 to the kept velocity, which Awake gives the body.
  if (!body_) {
    // Before the body exists an impulse changes the kept velocity; a force over one step is
    // an impulse of force * step, which cannot be known yet, so it is dropped.
    if (mode == ForceMode2D::Impulse) velocity_ += force / mass_;
    return;
  }
  if (type_ != BodyType2D::Dynamic) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  else
    body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

glm::vec2 Rigidbody2D::position() const {
  // The body's place, not the transform's: after code moves the object, this changes once
  // ReadTransform has run.
  if (body_) {
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
  }
  glm::vec3 p = transform()->position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  // Box2D's angle keeps counting turns, so one and a half turns read 540; without a body the
  // result stays within -180 to 180.
  float radians = body_ ? body_->GetAngle() : pd::ZAngle(transform()->rotation());
  return radians / DEG_TO_RAD;
}

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::ReadTransform() {
  if (!body_) return;
  glm::vec3 p = transform()->position();
  glm::vec2 now{p.x, p.y};
  float angle = pd::ZAngle(transform()->rotation());
  if (!pd::Moved(now, syncedPosition_, angle, syncedAngle_)) return;
  body_->SetTransform(b2Vec2(now.x, now.y), angle);
  body_->SetAwake(true);
  pd::WakeTouching(body_);
  syncedPosition_ = now;
  syncedAngle_ = angle;
}

void Rigidbody2D::WriteTransform() {
  if (!body_) return;
  Transform* t = transform();
  b2Vec2 p = body_->GetPosition();
  glm::vec3 old = t->position();
  t->SetPosition({p.x, p.y, old.z});
  // Only a turned body rewrites the rotation, so an object's tilt about x or y survives.
  float angle = pd::ZAngle(glm::angleAxis(body_->GetAngle(), glm::vec3(0.0f, 0.0f, 1.0f)));
  // Compares the angle only, as both positions are empty. Going through a quaternion wraps the
  // body's unbounded angle into the range of syncedAngle_: 7 radians become about 0.717.
  if (pd::Moved({}, {}, angle, syncedAngle_))
    t->SetRotation(glm::angleAxis(body_->GetAngle(), glm::vec3(0.0f, 0.0f, 1.0f)));
  // What the transform reads back (parents may round), so the next step sees no move.
  glm::vec3 back = t->position();
  syncedPosition_ = {back.x, back.y};
  syncedAngle_ = pd::ZAngle(t->rotation());
}

std::string Rigidbody2D::DumpState() const {
  glm::vec2 p = position(), v = velocity();
  return nlohmann::ordered_json{{"type", BodyTypeName(type_)}, {"position", {p.x, p.y}}, {"velocity", {v.x, v.y}}}
      .dump();
}

}  // namespace platform
