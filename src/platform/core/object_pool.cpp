/*
 * Keeps a list of the copies it made, each marked as waiting or handed out, and reuses a waiting
 * one before making another. Take and Prewarm wrap their work in the world's deferred awake, so a
 * copy is placed or switched off before its components wake. Copies can be destroyed behind the
 * pool's back, which is why the entries hold handles and Prune runs before either method uses the
 * list.
 */
#include "platform/core/object_pool.h"

#include "platform/core/clone.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/util/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

void ObjectPool::Awake() {
  if (prewarmCount > 0) Prewarm(prewarmCount);
}

GameObject* ObjectPool::Make(Transform* parent) {
  GameObject* made = nullptr;
  // A live prototype wins over the factory; once the prototype is deleted its handle gives null
  // and the factory, if set, takes over.
  if (GameObject* proto = prototype.Get())
    made = Instantiate(proto, parent);
  else if (factory)
    made = factory(parent);
  if (!made) {
    if (!reportedEmpty_)
      Log::Error("pool", "{}: the pool has no prototype or factory to copy",
                 gameObject() ? gameObject()->Path() : std::string("?"));
    reportedEmpty_ = true;
    return nullptr;
  }
  // Recorded as handed out; Prewarm marks its copies as waiting afterwards.
  entries_.push_back({made, false});
  return made;
}

void ObjectPool::Prune() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) {
                                  GameObject* o = e.object.Get();
                                  // A copy marked for destruction still exists until the end of
                                  // the frame, but must not be handed out again.
                                  return !o || o->IsDestroying();
                                }),
                 entries_.end());
}

GameObject* ObjectPool::Take(glm::vec3 worldPosition, glm::quat rotation, Transform* parent) {
  Prune();
  if (!parent) parent = transform();
  World& engine = World::Current();
  // The copy wakes (or re-enables) only once it stands where it was asked to.
  engine.BeginDeferredAwake();
  GameObject* object = nullptr;
  auto waiting = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.waiting; });
  if (waiting != entries_.end()) {
    waiting->waiting = false;
    object = waiting->object.Get();
    object->transform()->SetParent(parent, false);
  } else {
    object = Make(parent);
    // A copy of an inactive prototype starts inactive; switch it off until it is placed.
    if (object && object->activeSelf()) object->SetActive(false);
  }
  if (object) {
    object->transform()->SetPosition(worldPosition);
    object->transform()->SetRotation(rotation);
    object->SetActive(true);
  }
  // Runs even when nothing was made, so the begin above keeps its matching end.
  engine.EndDeferredAwake();
  return object;
}

GameObject* ObjectPool::Take() { return Take(transform()->position(), transform()->rotation(), transform()); }

void ObjectPool::Return(GameObject* object) {
  if (!object) return;
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [object](const Entry& e) { return e.object.Is(object); });
  if (it == entries_.end()) {
    Log::Warn("pool", "{}: {} was not made by this pool; it is only deactivated",
              gameObject() ? gameObject()->Path() : std::string("?"), object->Path());
    object->SetActive(false);
    return;
  }
  // The entry is still marked as handed out here, so a Take made inside an OnDisable handler
  // passes it over.
  object->SetActive(false);
  if (it->waiting || object->IsDestroying()) return;
  // OnDisable handlers may have returned or destroyed it already; look again.
  it = std::find_if(entries_.begin(), entries_.end(), [object](const Entry& e) { return e.object.Is(object); });
  if (it == entries_.end() || it->waiting) return;
  it->waiting = true;
  object->transform()->SetParent(transform(), false);
}

void ObjectPool::Prewarm(int count) {
  Prune();
  World& engine = World::Current();
  // Tops up rather than adds: with 3 waiting and a count of 5 it makes 2, and with 5 or more it
  // makes none.
  while (inactiveCount() < count) {
    engine.BeginDeferredAwake();
    GameObject* made = Make(transform());
    // Switched off before it wakes: a waiting copy runs nothing until it is taken.
    if (made) made->SetActive(false);
    engine.EndDeferredAwake();
    // Without a template the count would not grow and the loop would not end.
    if (!made) return;
    entries_.back().waiting = true;
  }
}

int ObjectPool::inactiveCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    // Copies destroyed since the last Prune may still be listed, so they are skipped here.
    GameObject* o = e.object.Get();
    return e.waiting && o && !o->IsDestroying();
  }));
}

int ObjectPool::totalCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    GameObject* o = e.object.Get();
    return o && !o->IsDestroying();
  }));
}

bool ObjectPool::Owns(const GameObject* object) const {
  return object &&
         std::any_of(entries_.begin(), entries_.end(), [object](const Entry& e) { return e.object.Is(object); });
}

std::string ObjectPool::DumpState() const {
  return nlohmann::ordered_json{{"inactive", inactiveCount()}, {"total", totalCount()}}.dump();
}

}  // namespace platform
