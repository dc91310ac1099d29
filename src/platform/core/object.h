#pragma once
// Base of every engine object (game objects and components) and the handle that knows when
// its target is gone. Raw pointers to live objects are fine inside one frame; anything kept
// across frames by engine services (routines, tweens, delayed calls, pools) holds a Handle.
#include <memory>

namespace platform {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Expires when the object is deleted.
  std::weak_ptr<const void> LifeToken() const { return life_; }
  // True once Destroy was asked for; the object stays usable until the end of the frame.
  bool IsDestroying() const { return destroying_; }
  void MarkDestroying() { destroying_ = true; }

 protected:
  bool destroying_ = false;

 private:
  std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) : target_(target) {  // NOLINT(google-explicit-constructor)
    if (target) token_ = target->LifeToken();
  }
  T* Get() const { return token_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Is(const T* other) const { return target_ == other && !token_.expired(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace platform
