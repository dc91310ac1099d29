#pragma once
// A pool of reusable copies of one template. Take() hands out an inactive copy (or makes a new
// one), placed and activated; Return() deactivates it and parks it under the pool's object.
//
// The template is a live prototype object copied with Instantiate (`prototype`, usually an
// inactive object the layout built), or else a function that builds one (`factory`), which
// may instantiate a template object:
//   pool->factory = [t](Transform* parent) { return Instantiate(*t, parent); };
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <vector>

namespace platform {

class GameObject;
class Transform;

class ObjectPool : public Component {
 public:
  Handle<GameObject> prototype;
  // Builds one copy under the given parent and returns its root.
  std::function<GameObject*(Transform* parent)> factory;
  // Copies made inactive when the pool wakes.
  int prewarmCount = 0;

  // An inactive copy, or a new one, under parent (the pool's object when null) at a world
  // position and rotation, then activated. Null (and one error) when there is no template.
  GameObject* Take(glm::vec3 worldPosition, glm::quat rotation, Transform* parent);
  // At the pool's own position, under the pool's object.
  GameObject* Take();
  // Deactivates the copy and parks it under the pool's object. Returning a copy twice, or an
  // object this pool did not make, changes nothing but the active flag (with a warning for
  // a stranger).
  void Return(GameObject* object);
  // Makes copies until `count` are waiting in the pool.
  void Prewarm(int count);

  // Copies waiting in the pool, and all copies that still exist.
  int inactiveCount() const;
  int totalCount() const;
  // Whether this pool made the object.
  bool Owns(const GameObject* object) const;

  void Awake() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "ObjectPool"; }

 private:
  struct Entry {
    Handle<GameObject> object;
    bool waiting = false;  // in the pool, inactive
  };
  GameObject* Make(Transform* parent);
  void Prune();  // forgets copies destroyed elsewhere

  std::vector<Entry> entries_;
  bool reportedEmpty_ = false;
};

}  // namespace platform
