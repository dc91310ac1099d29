#pragma once
// The one instance of an engine service that its static facade reaches (Resources::Get(), the
// Tween functions, the animator registry, the physics world). The engine installs its own when
// it is made and puts back the one it replaced when it goes, so a nested engine (a test) sees
// its own services and the outer engine gets its back.
namespace platform {

template <typename T>
class ServiceSlot {
 public:
  // The installed service; null while none is.
  static T* Get() { return slot_; }
  // Installs service (or null); returns the one it replaces.
  static T* Install(T* service) {
    T* previous = slot_;
    slot_ = service;
    return previous;
  }

 private:
  static inline T* slot_ = nullptr;
};

}  // namespace platform
