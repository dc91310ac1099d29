/*
 * Describes the popup in card pixels and lets ui::Popup build it, passing a callback for Quit
 * alone and handing the caller the finished root.
 */
#include "shell/quit_popup.h"

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "shell/popup_keys.h"
#include "shell/ui_kit.h"

namespace hymnal {

platform::GameObject* BuildQuitPopup(platform::Transform* parent) {
  constexpr float BUTTON_Y = -150.0f;  // card pixels from its centre
  // Half the distance between the button centres. At 340 wide the buttons span -360 to -20 and 20
  // to 360, which leaves 40 between them and 50 to each side of the 820 card.
  constexpr float BUTTON_X = 190.0f;
  const glm::vec2 buttonSize{340.0f, 128.0f};
  ui::PopupStyle style;
  style.cardSize = {820.0f, 560.0f};
  style.titlePosition = {0.0f, 150.0f};
  style.linePosition = {0.0f, 20.0f};
  style.ok.sprite = "UI/button_red";
  style.ok.caption = "Quit";
  style.ok.position = {-BUTTON_X, BUTTON_Y};
  style.ok.size = buttonSize;
  style.cancel.sprite = "UI/button_green";
  style.cancel.caption = "Cancel";
  style.cancel.position = {BUTTON_X, BUTTON_Y};
  style.cancel.size = buttonSize;
  ui::PopupParts parts = ui::Popup({.name = "popupQuit",
                                    .parent = parent,
                                    .title = "Quit Hymnal?",
                                    .line = "Your progress is saved.",
                                    .icon = "",
                                    .onOk = [] { platform::Application::Quit(); },
                                    .style = style});
  return parts.root;
}

}  // namespace hymnal
