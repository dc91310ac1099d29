/*
 * Keeps a component's enabled state in step with its callbacks and forwards its routines and
 * delayed calls to the current world's scheduler, with the component itself as their owner. That
 * ownership is what lets the destructor cancel them together.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/world.h"

namespace platform {

Component::~Component() {
  // A component may outlive the world, and then there is nothing left to cancel.
  if (World::HasCurrent()) {
    World& engine = World::Current();
    engine.scheduler().StopAll(this);
    engine.scheduler().CancelInvoke(this);
    engine.Unregister(this);
  }
}

Transform* Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroying_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Before awakening, or on an inactive object, only the flag changes and no callback runs.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  if (enabled && !enableCalled_) {
    // Set before the callback, so that a nested SetEnabled sees the new state and keeps the calls
    // paired.
    enableCalled_ = true;
    OnEnable();
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return World::Current().scheduler().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { World::Current().scheduler().Stop(handle.state()); }

void Component::StopAllRoutines() {
  if (World::HasCurrent()) World::Current().scheduler().StopAll(this);
}

void Component::Invoke(std::string_view name, float delaySeconds, Callback fn) {
  World& e = World::Current();
  e.scheduler().Invoke(this, name, e.time().time + delaySeconds, 0.0, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float periodSeconds, Callback fn) {
  World& e = World::Current();
  // Invoke passes a period of 0 for a single call, so zero or negative periods become a tiny
  // positive one here.
  e.scheduler().Invoke(this, name, e.time().time + delaySeconds, periodSeconds > 0 ? periodSeconds : 1e-6,
                       std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { World::Current().scheduler().CancelInvoke(this, name); }
void Component::CancelInvoke() { World::Current().scheduler().CancelInvoke(this); }
bool Component::IsInvoking(std::string_view name) const {
  return World::Current().scheduler().IsInvoking(this, name);
}

}  // namespace platform
