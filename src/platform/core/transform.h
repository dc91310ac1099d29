#pragma once
// Position, rotation and scale of a game object in its parent, with the rectangle that UI
// objects add (anchors, pivot, size). Children are kept in sibling order, which is draw
// order: later children are drawn on top.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}

  GameObject* gameObject() const { return gameObject_; }
  Transform* parent() const { return parent_; }
  // Re-parents keeping the world position (keepWorld) or the local values. nullptr makes a root
  // of the active scene.
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // Direct child by name, or a slash path of names ("panel/btnPlay"); nullptr if absent.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform* other) const;

  // Local values. For rect objects the local x and y follow from the anchored position.
  glm::vec3 localPosition() const;
  void SetLocalPosition(glm::vec3 p);
  glm::quat localRotation() const { return rotation_; }
  void SetLocalRotation(glm::quat q) { rotation_ = q; }
  glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(glm::vec3 degrees);
  glm::vec3 localScale() const { return scale_; }
  void SetLocalScale(glm::vec3 s) { scale_ = s; }
  void SetLocalScale(float s) { scale_ = glm::vec3(s); }

  // World values.
  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  glm::vec3 position() const;
  void SetPosition(glm::vec3 p);
  glm::quat rotation() const;
  void SetRotation(glm::quat q);
  glm::vec3 lossyScale() const;
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  void Rotate(glm::vec3 eulerDegrees);  // about the object's own axes
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  // Rectangle (UI objects). A plain object has no rect; asking for one gives it a zero-size
  // rect centred on its position.
  bool isRect() const { return isRect_; }
  void MakeRect();
  glm::vec2 anchoredPosition() const { return anchored_; }
  void SetAnchoredPosition(glm::vec2 p);
  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetAnchor(glm::vec2 a) { SetAnchors(a, a); }
  glm::vec2 pivot() const { return pivot_; }
  void SetPivot(glm::vec2 p);
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 s);
  // Actual size: sizeDelta plus the anchors' share of the parent's size.
  glm::vec2 rectSize() const;
  // Sets the size keeping the anchors (adjusts sizeDelta).
  void SetRectSize(glm::vec2 size);
  // Stretches over the whole parent rect.
  void Stretch();
  // The rect in local coordinates: min corner and size.
  glm::vec2 rectMin() const { return -pivot_ * rectSize(); }

 private:
  friend class GameObject;
  friend class World;
  glm::vec2 AnchorReference() const;  // in the parent's local space
  glm::vec2 ParentSize() const;

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 position_{0.0f};  // local; for rects only z is used, x/y come from anchored_
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale_{1.0f};
  bool isRect_ = false;
  glm::vec2 anchored_{0.0f};
  glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, sizeDelta_{0.0f};
};

}  // namespace platform
