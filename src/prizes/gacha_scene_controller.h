#pragma once
// The "GachaScene" scene's entry and its two ways out: the menu button back to the mod
// selection and the back button to the Play scene, only the one leading where the player came
// from shown. Entering finishes a grab that was paid but cut short.
#include "platform/core/component.h"

namespace platform {
class GameObject;
}

namespace hymnal {

class GachaSceneController : public platform::Component {
 public:
  static constexpr const char* SCENE = "GachaScene";

  platform::GameObject* btnMenu = nullptr;
  platform::GameObject* btnBack = nullptr;

  void OnMenuClick();
  void OnBackClick();

  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "GachaSceneController"; }
};

}  // namespace hymnal
