/*
 * Shows a badge while the list of newly won songs holds anything. The handler runs once in Start
 * for the first state and then on each signal, from Awake until OnDestroy removes the listener.
 */
#include "shell/menu_button_controller.h"

#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "services/signals.h"

namespace hymnal {

void MenuButtonController::Awake() {
  platform::SignalHub::Get<UpdateListNewItemSignal>().AddListener(this,
                                                                  &MenuButtonController::OnUpdateListNewItem);
}

void MenuButtonController::Start() { OnUpdateListNewItem(); }

void MenuButtonController::OnDestroy() {
  platform::SignalHub::Get<UpdateListNewItemSignal>().RemoveListener(this,
                                                                     &MenuButtonController::OnUpdateListNewItem);
}

void MenuButtonController::OnUpdateListNewItem() {
  // The badge is optional; without one the signal is ignored.
  if (newSongNotiImg) newSongNotiImg->SetActive(!GameConfig::listNewSongs.empty());
}

}  // namespace hymnal
