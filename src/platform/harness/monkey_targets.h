#pragma once
// What a random player may press or drag in the scene now: objects with a click (or drag)
// handler that are shown, not faded out, interactable, and that a press on their centre reaches
// (nothing covers them, no mask hides them), each with the script path that finds it.
#include <string>
#include <vector>

namespace platform {

class Engine;
class GameObject;

struct MonkeyTarget {
  GameObject* object = nullptr;
  std::string path;
};

std::vector<MonkeyTarget> ClickTargets(Engine& engine);
std::vector<MonkeyTarget> DragTargets(Engine& engine);
// The slash path from the object's root, or "" when that path would find another object first.
std::string PathOf(GameObject* object);

}  // namespace platform
