#pragma once
// Conversions between transforms (3D, degrees) and Box2D bodies (2D, radians).
#include "platform/core/transform.h"

#include <box2d/box2d.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace platform::physics_detail {

// Rotation about z of a world rotation, radians in (-pi, pi].
inline float ZAngle(const glm::quat& q) {
  // The twist of q about z; for a rotation about z alone this is its angle.
  float angle = 2.0f * std::atan2(q.z, q.w);
  constexpr float PI = 3.14159265358979f;
  if (angle > PI) angle -= 2.0f * PI;
  if (angle <= -PI) angle += 2.0f * PI;
  return angle;
}

inline glm::vec2 Rotate(glm::vec2 v, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Whether the transform moved away from what the body last saw.
inline bool Moved(glm::vec2 a, glm::vec2 b, float angleA, float angleB) {
  constexpr float EPSILON = 1e-5f;
  return std::abs(a.x - b.x) > EPSILON || std::abs(a.y - b.y) > EPSILON || std::abs(angleA - angleB) > EPSILON;
}

// Wakes the bodies touching one that code moved: Box2D does not, and a body resting on a
// moved floor would otherwise sleep in the air.
inline void WakeTouching(b2Body* body) {
  for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
}

}  // namespace platform::physics_detail
