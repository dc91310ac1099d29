/*
 * Copies a live object tree in two passes over one shared CloneMap. The first pass builds objects,
 * transforms and empty components, recording each pair of original and copy; the second lets the
 * cloners fill in fields, when a reference to a later sibling or a deep child can already be
 * mapped. Awakening stays deferred across both passes.
 */
#include "platform/core/clone.h"

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/util/log.h"

#include <set>
#include <typeindex>
#include <unordered_map>

namespace platform {
namespace {

using Registry = std::unordered_map<std::type_index, ComponentCloner>;

// Created on first use, so cloners can be registered from static initialisers in other source
// files.
Registry& Cloners() {
  static Registry registry;
  return registry;
}

void CopyTransform(const Transform& o, Transform& c) {
  if (o.isRect()) {
    c.MakeRect();
    c.SetAnchors(o.anchorMin(), o.anchorMax());
    c.SetPivot(o.pivot());
    c.SetSizeDelta(o.sizeDelta());
    c.SetAnchoredPosition(o.anchoredPosition());
    // The copy's own x and y are written back, so that only z comes from the original's local
    // position.
    glm::vec3 p = c.localPosition();
    c.SetLocalPosition({p.x, p.y, o.localPosition().z});
  } else {
    c.SetLocalPosition(o.localPosition());
  }
  c.SetLocalRotation(o.localRotation());
  c.SetLocalScale(o.localScale());
}
}  // namespace

void RegisterCloner(std::type_index type, ComponentCloner cloner) { Cloners()[type] = std::move(cloner); }
// emplace keeps an entry that is already there, while RegisterCloner overwrites it, so a game's
// cloner wins whichever of the two is registered first.
void RegisterDefaultCloner(std::type_index type, ComponentCloner cloner) {
  Cloners().emplace(type, std::move(cloner));
}

GameObject* CloneMap::Map(GameObject* original) const {
  auto it = objects_.find(original);
  return it == objects_.end() ? original : it->second;
}

Transform* CloneMap::Map(Transform* original) const {
  if (!original) return nullptr;
  auto it = objects_.find(original->gameObject());
  return it == objects_.end() ? original : it->second->transform();
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original) {
    Log::Error("resources", "Instantiate: no object to copy");
    return nullptr;
  }
  static std::set<std::type_index> warned;
  World& world = World::Current();
  CloneMap map;
  struct Pair {
    const Component* original;
    Component* copy;
    const ComponentCloner* cloner;
  };
  std::vector<Pair> pairs;

  world.BeginDeferredAwake();
  // Objects and empty components first, so that references anywhere in the tree can be mapped.
  auto build = [&](auto& self, GameObject* from, Transform* under) -> GameObject* {
    // Taken before the copy exists: copying an object into its own children must not copy the copy.
    std::vector<Transform*> kids = from->transform()->children();
    GameObject* to = from->transform()->isRect() ? GameObject::CreateUI(from->name, under)
                                                 : GameObject::Create(from->name, under);
    // Inactive before its components exist: they wake when the copy is first shown.
    if (!from->activeSelf()) to->SetActive(false);
    CopyTransform(*from->transform(), *to->transform());
    map.objects_[from] = to;
    for (const auto& component : from->components()) {
      const Component& c = *component;
      auto it = Cloners().find(std::type_index(typeid(c)));
      if (it == Cloners().end()) {
        if (warned.insert(std::type_index(typeid(c))).second)
          Log::Warn("resources", "Instantiate: {} has no cloner; copies of {} leave it out", c.TypeName(),
                    from->Path());
        continue;
      }
      Component* copy = it->second.create(*to);
      // A component without a copy gets no map entry either, so references to it keep pointing at
      // the original.
      if (!copy) continue;
      // The copy has not awoken yet, so this stores the flag without calling OnEnable or
      // OnDisable.
      copy->SetEnabled(c.enabled());
      map.components_[&c] = copy;
      // The cloner's address stays valid even if more cloners are registered meanwhile: an
      // unordered_map does not move its elements when it grows.
      pairs.push_back({&c, copy, &it->second});
    }
    for (Transform* child : kids) self(self, child->gameObject(), to->transform());
    return to;
  };
  GameObject* root = build(build, original, parent);
  for (const Pair& p : pairs) p.cloner->copy(*p.original, *p.copy, map);
  world.EndDeferredAwake();
  return root;
}

}  // namespace platform
