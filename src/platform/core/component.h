#pragma once
// Behaviour attached to a game object, with the lifecycle the frame loop drives:
// Awake when created (or when its object first becomes active), OnEnable when it becomes
// active, Start once before its first Update, Update each frame, FixedUpdate each fixed step,
// OnDisable, OnDestroy. A component also hosts routines and named delayed calls.
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/util/inline_function.h"

#include <string>
#include <string_view>

namespace platform {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The app was paused (minimised, focus lost: true) or resumed (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // What a scene dump shows of this component (JSON text of one object, or "" for nothing).
  virtual std::string DumpState() const { return ""; }
  virtual const char* TypeName() const { return "Component"; }

  // Routines run until their first wait at once, then resume from the frame loop.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed calls addressed by name; game time. Cancelled when this component is destroyed.
  void Invoke(std::string_view name, float delaySeconds, Callback fn);
  void InvokeRepeating(std::string_view name, float delaySeconds, float periodSeconds, Callback fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and no OnDisable since
  bool started_ = false;
  size_t registryIndex_ = static_cast<size_t>(-1);
};

}  // namespace platform
