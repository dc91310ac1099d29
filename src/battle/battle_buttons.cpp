// The battle's buttons: pause, resume after a countdown, retry and back to the Play scene; the
// keys that press them, and the pause when the game is not in front.
#include "battle/battle_scene_controller.h"

#include "config/game_config.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "services/game_utils_analytics.h"
#include "shell/popup_keys.h"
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
  resume_ = StartRoutine(Countdown([this] {
    GameConfig::BattlePause = false;
    voice->Play();
    inst->Play();
  }));
}

bool BattleSceneController::ShowPauseScreen() {
  if (!startGame || GameConfig::BattlePause) return false;
  OnPauseClick();
  pauseCanvas->SetActive(true);
  return true;
}

void BattleSceneController::HandlePauseKeys() {
  using platform::Key;
  using platform::Input::GetKeyDown;
  if (inBackground_) ShowPauseScreen();  // the song started while the game was away
  if (PopupKeys::Blocking()) return;     // on the way out, or an ad in front
  const bool ended = winCanvas->activeSelf() || loseCanvas->activeSelf();
  if (GetKeyDown(Key::Backspace) && (ended || pauseCanvas->activeSelf())) {
    OnBackClick();
    return;
  }
  const bool escape = GetKeyDown(Key::Escape);
  if (!escape && !GetKeyDown(Key::Space) && !GetKeyDown(Key::P)) return;
  if (pauseCanvas->activeSelf()) {
    OnResumeClick();
  } else if (!ShowPauseScreen() && escape && ended) {
    OnBackClick();
  }
}

void BattleSceneController::OnApplicationPause(bool paused) {
  inBackground_ = paused;
  if (!paused) return;
  if (resume_.IsRunning()) {
    // Counting down to a song nobody sees: back to the pause screen, to count again on return.
    StopRoutine(resume_);
    pauseCanvas->SetActive(true);
    return;
  }
  ShowPauseScreen();
}

void BattleSceneController::OnResetClick() {
  GameConfig::BattlePause = false;
  SwitchTo(platform::SceneManager::ActiveSceneName());
}

void BattleSceneController::OnBackClick() {
  if (!playback_)
    GameUtils::LogDesignEvent("play_song_end_" + modKey_,
                              static_cast<float>(platform::Time::time()) - TimeStartPlay);
  SwitchTo("PlayScene");
}

}  // namespace hymnal
