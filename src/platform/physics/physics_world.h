#pragma once
// The 2D physics world (Box2D) that the engine steps after each fixed step. Units are world
// units (a sprite shows 100 pixels a unit) and seconds; gravity is (0, -9.81) units/s².
//
// Before a step, bodies whose object was moved by code (and kinematic or static bodies that
// follow their transform) take the transform's world position and z rotation; after it, every
// dynamic or kinematic body writes its position and rotation back to its object.
#include <glm/glm.hpp>

#include <memory>
#include <vector>

class b2World;

namespace platform {

class Rigidbody2D;
class Collider2D;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world.
  static PhysicsWorld& Get();
  // Makes `world` the one Get returns; returns the one before.
  static PhysicsWorld* Install(PhysicsWorld* world);

  glm::vec2 gravity() const;
  void SetGravity(glm::vec2 unitsPerSecondSquared);
  int velocityIterations = 8;
  int positionIterations = 3;

  // Advances every body by dt seconds (the fixed step).
  void Step(float dt);
  // Bodies in the world (rigidbodies and the static bodies of lone colliders).
  int bodyCount() const;

  // For the physics components.
  b2World* world() { return world_.get(); }
  void Add(Rigidbody2D* body);
  void Remove(Rigidbody2D* body);
  void Add(Collider2D* collider);
  void Remove(Collider2D* collider);

 private:
  std::unique_ptr<b2World> world_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
};

// Facade over the current engine's world.
namespace Physics2D {
glm::vec2 gravity();
void SetGravity(glm::vec2 unitsPerSecondSquared);
}  // namespace Physics2D

}  // namespace platform
