#pragma once
// The badge on a button that leads to the gacha scene: shown exactly while one grab is
// affordable (more than 9 tokens). It reads the balance when its scene starts and on every
// UpdateGachaTokenSignal, listening from creation to destruction.
#include "platform/core/component.h"

namespace platform {
class GameObject;
}

namespace hymnal {

class GachaButton : public platform::Component {
 public:
  static constexpr int GRAB_COST = 10;  // tokens

  platform::GameObject* enoughTokenNoti = nullptr;  // the badge

  // Listener of UpdateGachaTokenSignal.
  void OnEnoughTokenSignal();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "GachaButton"; }
};

}  // namespace hymnal
