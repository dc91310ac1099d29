// Behaviour of the world-drawing components: the camera and the sprite renderer.
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace platform {
namespace {
// Holds the cameras in the order they woke, as plain pointers it does not own; OnDestroy must take
// each out again or main() would follow a dead one.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::Awake() { Cameras().push_back(this); }
void Camera::OnDestroy() {
  Cameras().erase(std::remove(Cameras().begin(), Cameras().end(), this), Cameras().end());
}

// Searches from the last woken: with A then B awake, B wins, and A takes over while B is inactive.
Camera* Camera::main() {
  auto& all = Cameras();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->isActiveAndEnabled()) return *it;
  return nullptr;
}

float Camera::aspect() const {
  glm::vec2 c = World::Current().canvasSize();
  return c.x / c.y;
}

std::string SpriteRenderer::DumpState() const {
  return nlohmann::json{{"sprite", sprite ? sprite->name : ""}, {"alpha", color.a}}.dump();
}

}  // namespace platform
