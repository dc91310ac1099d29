#pragma once
// Finds scene objects by path: slash-separated names from a root of the active scene
// ("Canvas/btnAutoPlay"), or "//name" for the first object of that name anywhere, in hierarchy
// order ("//name/child" continues from it). Inactive objects are found too.
#include <string>

namespace platform {

class GameObject;

GameObject* FindByPath(const std::string& path);

}  // namespace platform
