/*
 * Keeps each transform's values relative to its parent and works out world values on demand by
 * walking up the parent chain, so a change to an ancestor shows at the next read. The world
 * setters undo the parent's part and store a local value. For rect objects the stored value is the
 * anchored offset, and local x and y are converted through the anchor reference in both
 * directions. Re-parenting moves an object between sibling lists and the world's root list, then
 * passes on a change in its active state.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace platform {

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    if (!World::HasCurrent()) return 0;
    const auto& roots = World::Current().roots();
    auto it = std::find(roots.begin(), roots.end(), gameObject_);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // Removed before clamping, so index counts positions among the other siblings. With four
  // children, SetAsLastSibling's huge index clamps to 3, the end of the remaining three.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  // "panel/btnPlay" takes two rounds: "panel" among the children, then "btnPlay" among that
  // child's. Only the first child with a matching name is followed; a later namesake is not tried.
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

bool Transform::IsChildOf(const Transform* other) const {
  // The walk starts at this, so a transform counts as its own child. SetParent relies on that to
  // refuse itself and its descendants, which would make a cycle.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || (parent && parent->IsChildOf(this))) return;
  // World values must be read while the old parent is still linked.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else if (World::HasCurrent()) {
    World::Current().RemoveRoot(gameObject_);
  }
  bool wasActive = gameObject_->activeInHierarchy();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    gameObject_->sceneId_ = parent_->gameObject()->sceneId_;
  } else if (World::HasCurrent()) {
    World::Current().AddRoot(gameObject_);
  }
  // Runs after the new parent is linked, because both setters convert through parent_.
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent scale of -4 gives 2 / 4 * -1 = -0.5. The lower bound avoids
    // dividing by zero; a zero parent scale gives 0 through sign.
    scale_ = worldScale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps);
  }
  bool nowActive = gameObject_->activeInHierarchy();
  if (wasActive != nowActive) gameObject_->PropagateActive(nowActive);
}

glm::vec2 Transform::ParentSize() const {
  if (!parent_ || !parent_->isRect_) return glm::vec2(0.0f);
  return parent_->rectSize();
}

glm::vec2 Transform::AnchorReference() const {
  glm::vec2 ps = ParentSize();
  glm::vec2 parentPivot = parent_ && parent_->isRect_ ? parent_->pivot_ : glm::vec2(0.5f);
  // The pivot picks the point between the two anchors. With a 1000 wide parent, parent pivot 0.5,
  // anchors 0 and 1 and pivot 0.25, the reference x is (0.25 - 0.5) * 1000 = -250.
  glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return (anchor - parentPivot) * ps;
}

glm::vec3 Transform::localPosition() const {
  if (!isRect_) return position_;
  glm::vec2 p = AnchorReference() + anchored_;
  return {p.x, p.y, position_.z};
}

void Transform::SetLocalPosition(glm::vec3 p) {
  if (!isRect_) {
    position_ = p;
    return;
  }
  anchored_ = glm::vec2(p) - AnchorReference();
  position_.z = p.z;
}

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(rotation_)); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { rotation_ = glm::quat(glm::radians(degrees)); }

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition());
  m *= glm::toMat4(rotation_);
  return glm::scale(m, scale_);
}

glm::mat4 Transform::WorldMatrix() const {
  glm::mat4 m = LocalMatrix();
  // Each ancestor multiplies on the left, so a point passes through the nearest parent first and
  // the root last.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

glm::vec3 Transform::position() const { return glm::vec3(WorldMatrix()[3]); }

void Transform::SetPosition(glm::vec3 p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  SetLocalPosition(glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(p, 1.0f)));
}

glm::quat Transform::rotation() const {
  glm::quat q = rotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->rotation_ * q;
  return q;
}

void Transform::SetRotation(glm::quat q) { rotation_ = parent_ ? glm::inverse(parent_->rotation()) * q : q; }

// A plain per-axis product that leaves rotations out, so it is not exact when a rotated object
// sits under a non-uniform scale.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = scale_;
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->scale_;
  return s;
}

void Transform::Rotate(glm::vec3 eulerDegrees) { rotation_ = rotation_ * glm::quat(glm::radians(eulerDegrees)); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::MakeRect() {
  if (isRect_) return;
  // Read before the flag changes; SetLocalPosition then takes the rect branch and sets anchored_
  // so that the local position stays the same.
  glm::vec3 p = position_;
  isRect_ = true;
  SetLocalPosition(p);
}

void Transform::SetAnchoredPosition(glm::vec2 p) {
  MakeRect();
  anchored_ = p;
}

void Transform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  MakeRect();
  anchorMin_ = min;
  anchorMax_ = max;
}

void Transform::SetPivot(glm::vec2 p) {
  MakeRect();
  pivot_ = p;
}

void Transform::SetSizeDelta(glm::vec2 s) {
  MakeRect();
  sizeDelta_ = s;
}

// A parent 1000 wide, anchors 0 and 1 and a sizeDelta of -40 give a width of 960. ParentSize
// recurses through rect parents and is zero under a plain one.
glm::vec2 Transform::rectSize() const { return sizeDelta_ + (anchorMax_ - anchorMin_) * ParentSize(); }

void Transform::SetRectSize(glm::vec2 size) {
  MakeRect();
  sizeDelta_ = size - (anchorMax_ - anchorMin_) * ParentSize();
}

void Transform::Stretch() {
  SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
  sizeDelta_ = glm::vec2(0.0f);
  anchored_ = glm::vec2(0.0f);
}

}  // namespace platform
