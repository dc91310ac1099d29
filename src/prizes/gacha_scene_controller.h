#pragma once
// The "GachaScene" scene's entry and its two ways out: the menu button back to the mod
// selection and the back button to the Play scene, only the one leading where the player came
// from shown. Entering finishes a grab that was paid but cut short. Escape takes the way out
// shown; Enter and Space press the grab button, or claim the prize the reward window shows.
#include "platform/core/component.h"

namespace platform {
class GameObject;
}

namespace hymnal {

namespace PrizeBooth {
class ClawCraneButton;
class RewardWindow;
}  // namespace PrizeBooth

class GachaSceneController : public platform::Component {
 public:
  static constexpr const char* SCENE = "GachaScene";

  platform::GameObject* btnMenu = nullptr;
  platform::GameObject* btnBack = nullptr;
  PrizeBooth::ClawCraneButton* grabButton = nullptr;
  PrizeBooth::RewardWindow* rewardWindow = nullptr;  // while it shows a prize, the keys claim it

  void OnMenuClick();
  void OnBackClick();

  void Awake() override;
  void Start() override;
  void Update() override;
  const char* TypeName() const override { return "GachaSceneController"; }
};

}  // namespace hymnal
