#pragma once
// A clickable control. Listeners run in the order they were added.
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

#include <functional>
#include <vector>

namespace platform {

class Button : public Component, public PointerClickHandler {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onClick;

  void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  void RemoveAllListeners() { onClick.clear(); }
  // Runs the listeners as a click would (when interactable).
  void Click();
  bool IsInteractable() const;

  void OnPointerClick(const PointerEvent&) override { Click(); }
  std::string DumpState() const override;
  const char* TypeName() const override { return "Button"; }
};

}  // namespace platform
