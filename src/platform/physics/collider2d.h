#pragma once
// 2D collision shapes. A collider is a shape of the nearest Rigidbody2D on its object or a
// parent; with none it makes a static body of its own that follows its transform. Sizes are
// in the object's local units (scaled by its world scale). The shape is built when the
// collider is enabled; after changing a field of a live collider call Rebuild().
#include "platform/core/component.h"

#include <glm/glm.hpp>

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace platform {

class Rigidbody2D;
class PhysicsWorld;

class Collider2D : public Component {
 public:
  glm::vec2 offset{0.0f};   // centre relative to the object, local units
  float friction = 0.4f;    // Coulomb friction coefficient
  float bounciness = 0.0f;  // restitution, 0..1
  float density = 1.0f;     // only shares the body's mass between its shapes

  ~Collider2D() override;

  void Rebuild();
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  bool hasShape() const { return fixture_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Adds this collider's shape to body, placed at `center` (body-local units) and turned by
  // `angle` (radians, body-local), with the object's world scale.
  virtual b2Fixture* CreateShape(b2Body* body, const b2FixtureDef& def, glm::vec2 center, float angle,
                                 glm::vec2 scale) = 0;

 private:
  friend class Rigidbody2D;
  friend class PhysicsWorld;
  void Attach();
  void Detach();
  void Release();        // the world or the body went: forget pointers without Box2D calls
  void ReadTransform();  // lone static body follows the transform

  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  b2Body* ownBody_ = nullptr;  // static body when no rigidbody carries this collider
  b2Fixture* fixture_ = nullptr;
  glm::vec2 syncedPosition_{0.0f};
  float syncedAngle_ = 0.0f;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // local units; scaled by the larger of the world scale's x and y

  const char* TypeName() const override { return "CircleCollider2D"; }

 protected:
  b2Fixture* CreateShape(b2Body* body, const b2FixtureDef& def, glm::vec2 center, float angle,
                         glm::vec2 scale) override;
};

class BoxCollider2D : public Collider2D {
 public:
  glm::vec2 size{1.0f};  // full width and height, local units

  const char* TypeName() const override { return "BoxCollider2D"; }

 protected:
  b2Fixture* CreateShape(b2Body* body, const b2FixtureDef& def, glm::vec2 center, float angle,
                         glm::vec2 scale) override;
};

}  // namespace platform
