#pragma once
// An on/off control. Setting isOn to a new value raises the change listeners; a click flips it.
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

#include <functional>
#include <vector>

namespace platform {

class GameObject;

class Toggle : public Component, public PointerClickHandler {
 public:
  bool interactable = true;
  GameObject* graphic = nullptr;  // shown while on (the check mark)
  std::vector<std::function<void(bool)>> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  // Sets the value without raising the listeners.
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick(const PointerEvent&) override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "Toggle"; }

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace platform
