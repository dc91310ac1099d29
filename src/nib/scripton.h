#pragma once
// Scene-object singletons created on demand: the first use of instance() creates an object
// named "----------" + the type's short name + "----------", adds the component to it and keeps
// it across scene loads. T derives from Scripton<T> and names itself with TYPE_NAME.
//
// The object belongs to the running engine: with no engine there is no instance (null), and
// when the engine that held it is gone the next use creates a new one.
#include <string>
#include <string_view>

#include "nib/singleton_log.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace Nib {

template <typename T>
class Scripton : public platform::Component {
 public:
  static constexpr std::string_view pattern = SINGLETON_PATTERN;

  static std::string ObjectName() {
    return std::string(pattern) + std::string(ShortTypeName(T::TYPE_NAME)) + std::string(pattern);
  }

  // The component, its object created when none exists; null without a running engine.
  static T* instance() {
    if (T* existing = Slot().Get()) return existing;
    if (!platform::Engine::HasCurrent()) return nullptr;
    auto* object = platform::GameObject::Create(ObjectName());
    T* component = object->AddComponent<T>();
    platform::GameObject::DontDestroyOnLoad(object);
    Slot() = component;
    return component;
  }

  static bool Exists() { return Slot().Get() != nullptr; }

  // Creates the instance when there is none yet and logs "<object name> Initialized." in blue.
  static void Init() {
    if (Exists()) return;
    if (T* created = instance()) LogInitialized(created->gameObject()->name + " Initialized.");
  }

 private:
  static platform::Handle<T>& Slot() {
    static platform::Handle<T> slot;
    return slot;
  }
};

}  // namespace Nib
