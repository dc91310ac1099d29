// Where the section rewards begin: the confirmations of the two unlock popups, which offer the
// prize draw once a mod has both its Bf side and its background music, and the gacha button.
#include "play/play_scene_controller.h"

#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/storage/prefs.h"
#include "services/game_utils_analytics.h"
#include "shell/scene_loader.h"

namespace hymnal {

void PlaySceneController::OnUnlockBfOkClick() {
  popupUnlockBf->SetActive(false);
  ApplyBattleRule();  // the Battle hint names what is still locked
  if (Store().GetInt(StoredKeys::UnlockBgMusic(ModKey()), 0) == 1) ShowSlotMachine();
}

void PlaySceneController::OnUnlockBgMusicOkClick() {
  popupUnlockBgMusic->SetActive(false);
  ApplyBattleRule();
  if (Store().GetInt(StoredKeys::UnlockBf(ModKey()), 0) == 1) ShowSlotMachine();
}

void PlaySceneController::ShowSlotMachine() {
  // Both unlocks are done: the Battle button may show now.
  ApplyBattleRule();
  if (slotMachine) slotMachine();
}

void PlaySceneController::OnGachaClick() {
  OnPauseClick();
  GameUtils::LogClickEvent("GachaButton");
  GameConfig::TurnOnBf = turnOnBf;
  StoreSectionPosition();
  GameUtils::LogDesignEvent("test_song_end_" + ModKey(),
                            static_cast<float>(platform::Time::time()) - TimeStartTest);
  if (SceneLoader* loader = SceneLoader::instance()) loader->LoadScene("GachaScene");
}

}  // namespace hymnal
