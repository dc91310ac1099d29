#pragma once
// The keys of an open popup: Enter presses its main button, Escape its closing
// button (the main one when it has no other). Only the popup opened last answers, and not in
// the frame it opened, so the key that opened it does not also answer it. While a popup with
// keys is open, in the frame one answered, while a full-screen ad shows and while the scene
// switcher's overlay covers the screen, the scene behind leaves the keys alone.
#include "platform/core/component.h"
#include "platform/core/object.h"

#include <vector>

namespace platform {
class GameObject;
}

namespace hymnal {

class PopupKeys : public platform::Component {
 public:
  platform::GameObject* mainButton = nullptr;
  platform::GameObject* closeButton = nullptr;  // null: the main button closes

  // Adds the keys to a popup's root object; returns the main button.
  static platform::GameObject* Attach(platform::GameObject* popup, platform::GameObject* mainButton);
  // Whether the scene's own keys are taken this frame (by a popup, an ad or a scene switch).
  static bool Blocking();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  const char* TypeName() const override { return "PopupKeys"; }

 private:
  static std::vector<platform::Handle<PopupKeys>>& Open();
  long long openedFrame_ = -1;
};

}  // namespace hymnal
