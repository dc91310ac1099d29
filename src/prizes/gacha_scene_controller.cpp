/*
 * Sets up the scene's exits on entry and turns key presses into actions. Start picks the exit from
 * GameConfig::LastScene; Update then offers each key to an open popup first, the reward window
 * second and the scene itself last, stopping at the first that takes it.
 */
#include "prizes/gacha_scene_controller.h"

#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas_group.h"
#include "platform/util/assert.h"
#include "prizes/claw_crane_button.h"
#include "prizes/reward_window.h"
#include "services/pending_grab.h"
#include "shell/popup_keys.h"
#include "shell/scene_loader.h"

namespace hymnal {

void GachaSceneController::Awake() { HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(btnMenu), HYMNAL_REF(btnBack)); }

void GachaSceneController::Start() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->UnLoad();
  btnMenu->SetActive(GameConfig::LastScene == "SelectMod");
  btnBack->SetActive(GameConfig::LastScene == "PlayScene");
  // Overwritten only after both buttons have read where the player came from.
  GameConfig::LastScene = SCENE;
  PendingGrab::Finish();
}

void GachaSceneController::Update() {
  // An open popup (the get-token or dismantle popup) takes the keys first.
  if (PopupKeys::Blocking()) return;
  using namespace platform::Input;
  const bool confirm = GetKeyDown(platform::Key::Return) || GetKeyDown(platform::Key::Space);
  // The window counts as open while its group blocks raycasts, which ShowReward turns on and Hide
  // turns off. Until the claim button appears, the keys are swallowed, so they can't start another
  // grab.
  if (rewardWindow && rewardWindow->group && rewardWindow->group->blocksRaycasts) {
    if ((confirm || GetKeyDown(platform::Key::Escape)) && rewardWindow->btnClaim &&
        rewardWindow->btnClaim->activeInHierarchy())
      rewardWindow->Hide();
    return;
  }
  if (GetKeyDown(platform::Key::Escape)) {
    if (btnMenu->activeSelf())
      OnMenuClick();
    else if (btnBack->activeSelf())
      OnBackClick();
    return;
  }
  if (confirm && grabButton) grabButton->Press();
}

void GachaSceneController::OnMenuClick() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->LoadScene("SelectMod");
}

void GachaSceneController::OnBackClick() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->LoadScene("PlayScene");
}

}  // namespace hymnal
