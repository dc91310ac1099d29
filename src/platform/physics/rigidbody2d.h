#pragma once
// A 2D rigid body on its game object. The body is made when the component wakes (at the
// object's world position and z rotation) and goes with the component; while the component is
// disabled or its object inactive the body is out of the simulation. Colliders on the same
// object or its children become the body's shapes.
//
// Values set before the body exists are kept and applied when it is made.
#include "platform/core/component.h"

#include <glm/glm.hpp>

#include <vector>

class b2Body;

namespace platform {

class Collider2D;
class PhysicsWorld;

enum class BodyType2D { Static, Kinematic, Dynamic };
enum class ForceMode2D {
  Force,    // units·mass/s², applied over the next step
  Impulse,  // units·mass/s, applied at once
};

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  BodyType2D bodyType() const { return type_; }
  void SetBodyType(BodyType2D type);
  // Units per second.
  glm::vec2 velocity() const;
  void SetVelocity(glm::vec2 unitsPerSecond);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // Multiplies the world's gravity for this body; 1 by default, 0 floats.
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Mass units; 1 by default, whatever the colliders' size.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular damping, 1/s; 0 and 0.05 by default.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);

  void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
  // The body's world position (units) and rotation (degrees about z).
  glm::vec2 position() const;
  float rotation() const;
  bool IsSleeping() const;
  bool hasBody() const { return body_ != nullptr; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "Rigidbody2D"; }

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  void ApplyMass();
  void ReadTransform();   // transform -> body when the object was moved
  void WriteTransform();  // body -> transform
  void Release();         // drops the body (world going or component going)

  b2Body* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::vector<Collider2D*> colliders_;
  BodyType2D type_ = BodyType2D::Dynamic;
  glm::vec2 velocity_{0.0f};
  float angularVelocity_ = 0.0f;  // degrees per second
  float gravityScale_ = 1.0f;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool fixedRotation_ = false;
  glm::vec2 syncedPosition_{0.0f};  // the transform as last written or read
  float syncedAngle_ = 0.0f;        // radians
};

}  // namespace platform
