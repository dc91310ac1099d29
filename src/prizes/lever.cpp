#include "prizes/lever.h"

#include "platform/core/game_object.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hymnal::PrizeBooth {

namespace {
const glm::vec3 WORLD_UP{0.0f, 1.0f, 0.0f};
}

void Lever::OnDrag(const platform::PointerEvent& e) {
  platform::Transform* t = transform();
  const glm::quat rz = glm::angleAxis(glm::radians(-e.delta.x * rotationScaler), glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::quat rx = glm::angleAxis(glm::radians(-e.delta.y * rotationScaler), glm::vec3(1.0f, 0.0f, 0.0f));
  t->SetRotation(glm::normalize(rz * rx * t->rotation()));
  const float cosine = glm::clamp(glm::dot(WORLD_UP, glm::normalize(t->up())), -1.0f, 1.0f);
  const float angle = glm::degrees(std::acos(cosine));
  // Past the limit, pull back towards it by the overshoot; a flick past twice the limit in one
  // event snaps upright rather than over to the other side.
  if (angle > maxAngle) {
    const float keep = std::max(0.0f, 1.0f - (angle - maxAngle) / maxAngle);
    t->SetRotation(glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), t->rotation(), keep));
  }
}

void Lever::OnEndDrag(const platform::PointerEvent&) {
  transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

glm::vec2 Lever::Input() const {
  const glm::vec3 c = glm::cross(WORLD_UP, transform()->up());
  const float s = std::sin(glm::radians(maxAngle));
  return {c.z / s, c.x / s};
}

std::string Lever::DumpState() const {
  const glm::vec2 input = Input();
  return nlohmann::json{{"input", {input.x, input.y}}}.dump();
}

}  // namespace hymnal::PrizeBooth
