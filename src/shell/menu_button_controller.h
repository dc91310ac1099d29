#pragma once
// The "new songs" badge on a button that leads to the mod selection: shown exactly while
// GameConfig::listNewSongs holds a mod won and not yet seen. It reads the list when its scene
// starts and on every UpdateListNewItemSignal, listening from creation to destruction.
#include "platform/core/component.h"

namespace platform {
class GameObject;
}

namespace hymnal {

class MenuButtonController : public platform::Component {
 public:
  platform::GameObject* newSongNotiImg = nullptr;  // the badge

  // Listener of UpdateListNewItemSignal: shows or hides the badge.
  void OnUpdateListNewItem();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "MenuButtonController"; }
};

}  // namespace hymnal
