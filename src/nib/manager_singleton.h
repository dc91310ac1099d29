#pragma once
// Designer-placed manager objects: the first object of the kind to wake registers its T
// component and survives every later scene load; a later one (the same manager placed in
// another scene) destroys its own object. T derives from ManagerSingleton<T>; a T that
// overrides Awake calls ManagerSingleton<T>::Awake first.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace Nib {

template <typename T>
class ManagerSingleton : public platform::Component {
 public:
  // The registered manager; null before one woke or after it was destroyed.
  static T* instance() { return Slot().Get(); }

  void Awake() override {
    if (T* live = Slot().Get(); live && live != this) {
      duplicate_ = true;
      platform::GameObject::Destroy(gameObject());
      return;
    }
    Slot() = static_cast<T*>(this);
    platform::GameObject::DontDestroyOnLoad(gameObject());
  }

 protected:
  // True when this object found another manager registered and destroys itself.
  bool IsDuplicate() const { return duplicate_; }
  // Registers a manager found before it woke (an inactive one); its Awake then keeps it.
  static void Adopt(T* manager) { Slot() = manager; }

 private:
  static platform::Handle<T>& Slot() {
    static platform::Handle<T> slot;
    return slot;
  }
  bool duplicate_ = false;
};

}  // namespace Nib
