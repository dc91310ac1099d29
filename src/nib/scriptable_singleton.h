#pragma once
// Singleton data assets: one instance per process, loaded from the resources by the type's
// short name on first use ("Audio" for Nib.Audio) and initialised once through Init.
//
// A type T derives from ScriptableSingleton<T>, names itself with TYPE_NAME and builds itself
// from its settings asset:
//   static std::shared_ptr<T> LoadAsset(const std::string& resourceName);
// which returns null (after logging why) when the asset is missing or unusable. While it is
// missing, every access to instance() tries again.
#include <memory>
#include <string>
#include <string_view>

#include "nib/singleton_log.h"

namespace Nib {

class ScriptableSingletonBase {
 public:
  virtual ~ScriptableSingletonBase() = default;

  // The asset's name: its resource name.
  std::string name;

  // Runs once, from Init.
  virtual void OnInitialized() {}
};

template <typename T>
class ScriptableSingleton : public ScriptableSingletonBase {
 public:
  static constexpr std::string_view pattern = SINGLETON_PATTERN;

  static std::string resourceName() { return std::string(ShortTypeName(T::TYPE_NAME)); }

  // The asset, loaded on first use; null while it cannot be loaded.
  static T* instance() {
    auto& slot = Slot();
    if (!slot) {
      slot = T::LoadAsset(resourceName());
      if (slot && slot->name.empty()) slot->name = resourceName();
    }
    return slot.get();
  }

  static bool IsInitialized() { return Initialized(); }

  // "----------" + the asset's name + "----------".
  std::string Nickname() const { return std::string(pattern) + name + std::string(pattern); }

  // Initialises the asset once per process. Nothing happens while the asset is missing, so a
  // later Init can still initialise it.
  static void Init() {
    if (Initialized()) return;
    T* asset = instance();
    if (!asset) return;
    Initialized() = true;
    asset->OnInitialized();
  }

  // "<color=#0000ffff>" + Nickname + " Initialized</color>".
  void OnInitialized() override { LogInitialized(Nickname() + " Initialized"); }

  // Forgets the asset and the initialisation, as a new process would start (tests, a new
  // engine).
  static void Reset() {
    Slot().reset();
    Initialized() = false;
  }

 private:
  static std::shared_ptr<T>& Slot() {
    static std::shared_ptr<T> slot;
    return slot;
  }
  static bool& Initialized() {
    static bool initialized = false;
    return initialized;
  }
};

}  // namespace Nib
