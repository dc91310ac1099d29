/*
 * Resolves a textual path to an object of the current engine's scene by splitting off the first
 * name, finding a starting object for it and handing the remainder to Transform::Find. The two
 * path forms differ in how that start is chosen: among the roots, or by a search of the whole
 * hierarchy.
 */
#include "platform/harness/object_path.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

// Depth first, the parent before its children, so a match deep under an earlier sibling wins over
// a later sibling.
GameObject* FirstNamed(GameObject* o, const std::string& name) {
  if (o->name == name) return o;
  for (Transform* c : o->transform()->children())
    if (GameObject* f = FirstNamed(c->gameObject(), name)) return f;
  return nullptr;
}

GameObject* Descend(GameObject* from, const std::string& rest) {
  if (!from || rest.empty()) return from;
  Transform* t = from->transform()->Find(rest);
  return t ? t->gameObject() : nullptr;
}

// "Canvas/Panel/btn" gives "Canvas" and "Panel/btn"; "Canvas" alone gives an empty rest, which
// Descend takes as having arrived.
std::pair<std::string, std::string> SplitFirst(const std::string& path) {
  size_t slash = path.find('/');
  if (slash == std::string::npos) return {path, ""};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

GameObject* FindByPath(const std::string& path) {
  if (path.empty()) return nullptr;
  auto roots = Engine::Current().OrderedRoots();
  if (path.rfind("//", 0) == 0) {
    auto [name, rest] = SplitFirst(path.substr(2));
    // The first object of that name decides: if the rest is not found below it, the result is
    // null. The rooted form below instead goes on to the next root of the same name.
    for (GameObject* r : roots)
      if (GameObject* f = FirstNamed(r, name)) return Descend(f, rest);
    return nullptr;
  }
  auto [rootName, rest] = SplitFirst(path);
  for (GameObject* r : roots)
    if (r->name == rootName)
      if (GameObject* f = Descend(r, rest)) return f;
  return nullptr;
}

}  // namespace platform
