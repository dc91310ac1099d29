#include "prizes/gacha_scene_controller.h"

#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "platform/util/assert.h"
#include "services/pending_grab.h"
#include "shell/scene_loader.h"

namespace hymnal {

void GachaSceneController::Awake() { HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(btnMenu), HYMNAL_REF(btnBack)); }

void GachaSceneController::Start() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->UnLoad();
  btnMenu->SetActive(GameConfig::LastScene == "SelectMod");
  btnBack->SetActive(GameConfig::LastScene == "PlayScene");
  GameConfig::LastScene = SCENE;
  PendingGrab::Finish();
}

void GachaSceneController::OnMenuClick() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->LoadScene("SelectMod");
}

void GachaSceneController::OnBackClick() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->LoadScene("PlayScene");
}

}  // namespace hymnal
