/*
 * Turns the running scene into one indented JSON document and can write it to a file. DumpScene
 * records the scene and clock, lets DumpObject recurse from each root into one flat list, and then
 * adds the registered sections under their own names. Text from components and sections is parsed
 * without exceptions, so a malformed piece does not stop the dump.
 */
#include "platform/harness/scene_dump.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/engine/dump_sections.h"
#include "platform/engine/engine.h"
#include "platform/util/log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>

namespace platform {
namespace {
using ordered_json = nlohmann::ordered_json;

void DumpObject(GameObject* o, const std::string& parentPath, ordered_json& out) {
  std::string path = parentPath.empty() ? o->name : parentPath + "/" + o->name;
  ordered_json entry;
  entry["path"] = path;
  entry["active"] = o->activeSelf();
  entry["activeInHierarchy"] = o->activeInHierarchy();
  ordered_json comps = ordered_json::object();
  for (auto& c : o->components()) {
    std::string state = c->DumpState();
    ordered_json value = state.empty() ? ordered_json::object() : ordered_json::parse(state, nullptr, false);
    // State that is not valid JSON is kept as a plain string, so it can still be read in the dump.
    if (value.is_discarded()) value = state;
    std::string key = c->TypeName();
    // The suffix is the number of entries so far, not a count per type: after Text and Image, a
    // second Text becomes "Text#2". The size grows with each entry, so a third gets a different
    // key.
    if (comps.contains(key)) key += "#" + std::to_string(comps.size());
    comps[key] = value;
  }
  if (!comps.empty()) entry["components"] = comps;
  // Added before the recursion, so a parent comes ahead of its children in the list.
  out.push_back(entry);
  for (Transform* t : o->transform()->children()) DumpObject(t->gameObject(), path, out);
}
}  // namespace

std::string DumpScene() {
  Engine& e = Engine::Current();
  ordered_json dump;
  dump["scene"] = e.activeSceneName();
  dump["time"] = e.time().time;
  dump["frame"] = e.time().frameCount;
  ordered_json objects = ordered_json::array();
  for (GameObject* r : e.OrderedRoots()) DumpObject(r, "", objects);
  dump["objects"] = objects;
  for (auto& [name, fn] : DumpSections()) {
    ordered_json v = ordered_json::parse(fn(), nullptr, false);
    // A section whose text does not parse keeps its key with the value null.
    dump[name] = v.is_discarded() ? ordered_json() : v;
  }
  return dump.dump(2);
}

bool WriteSceneDump(const std::string& path) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    Log::Error("dump", "{}: cannot write the dump", path);
    return false;
  }
  f << DumpScene() << '\n';
  return static_cast<bool>(f);
}

}  // namespace platform
