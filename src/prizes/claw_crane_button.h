#pragma once
// The claw crane's grab button: a press shows "Pressed", raises onClick and shows "Normal"
// again a frame later. Presses while that frame is pending are ignored.
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/ui/pointer_events.h"

#include <functional>
#include <vector>

namespace platform {
class Animator;
}

namespace hymnal::PrizeBooth {

class ClawCraneButton : public platform::Component, public platform::PointerDownHandler {
 public:
  platform::Animator* animator = nullptr;
  std::vector<std::function<void()>> onClick;
  platform::RoutineHandle back;  // the running release routine

  void OnPointerDown(const platform::PointerEvent& e) override;
  // The press, also for scripts and tests.
  void Press();

  void Awake() override;
  const char* TypeName() const override { return "ClawCraneButton"; }

 private:
  platform::Routine Release();
};

}  // namespace hymnal::PrizeBooth
