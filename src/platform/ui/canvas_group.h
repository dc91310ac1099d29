#pragma once
// Fades a subtree and controls whether it receives pointer hits.
#include "platform/core/component.h"

namespace platform {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool blocksRaycasts = true;  // false: nothing inside receives pointer hits
  bool interactable = true;    // false: buttons, toggles and sliders inside ignore input

  std::string DumpState() const override;
  const char* TypeName() const override { return "CanvasGroup"; }
};

// Product of the alphas of the enabled groups on the way to the root.
float GroupAlpha(const class GameObject* object);
bool GroupBlocksRaycasts(const class GameObject* object);
bool GroupInteractable(const class GameObject* object);

}  // namespace platform
