// The battle's buttons: pause, resume after a countdown, retry and back to the Play scene.
#include "battle/battle_scene_controller.h"

#include "config/game_config.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "services/game_utils_analytics.h"
#include "shell/scene_loader.h"

namespace hymnal {
namespace {

void SwitchTo(const std::string& scene) {
  if (SceneLoader* loader = SceneLoader::instance())
    loader->LoadScene(scene);
  else
    platform::SceneManager::LoadSceneAsync(scene);
}

}  // namespace

void BattleSceneController::OnPauseClick() {
  voice->Pause();
  inst->Pause();
  GameConfig::BattlePause = true;
}

void BattleSceneController::OnResumeClick() {
  pauseCanvas->SetActive(false);
  StartRoutine(Countdown([this] {
    GameConfig::BattlePause = false;
    voice->Play();
    inst->Play();
  }));
}

void BattleSceneController::OnResetClick() {
  GameConfig::BattlePause = false;
  SwitchTo(platform::SceneManager::ActiveSceneName());
}

void BattleSceneController::OnBackClick() {
  GameUtils::LogDesignEvent("play_song_end_" + modKey_,
                            static_cast<float>(platform::Time::time()) - TimeStartPlay);
  SwitchTo("PlayScene");
}

}  // namespace hymnal
