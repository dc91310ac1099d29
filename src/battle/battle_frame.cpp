// The battle's frame step: developer keys, lane keys, health and the loss, the win, the
// opponent's poses and the battle clock.
#include "battle/battle_scene_controller.h"

#include "battle/battle_results.h"
#include "battle/battle_rules.h"
#include "battle/note_spawn_controller.h"
#include "charts/icon_lookup.h"
#include "config/game_config.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "services/game_utils_analytics.h"
#include "services/tokens.h"
#include "shell/scene_loader.h"

#include <fmt/format.h>
#include <algorithm>
#include <iterator>
#include <string>

namespace hymnal {
namespace {

using platform::Key;
using platform::Input::GetKeyDown;

}  // namespace

void BattleSceneController::Update() {
  if (GetKeyDown(Key::K)) {
    GameConfig::PrevBattle();
    ReloadActiveScene();
  } else if (GetKeyDown(Key::L)) {
    GameConfig::NextBattle();
    ReloadActiveScene();
  }
  HandlePauseKeys();
  if (GameConfig::BattlePause) return;

  if (playback_)
    FeedReplay();
  else
    HandleKeys();
  UpdateHealth();
  StopAtReplayEnd();
  UpdateFeedback();
  UpdateFigures();
  if (!startGame) return;
  time = static_cast<float>(noteSpawnController->LaneTimeAt(platform::Time::realtimeSinceStartup()) -
                            noteSpawnController->songZeroMs);

  if (voice->clip() && voice->time() >= voice->clip()->length() - WIN_BEFORE_END_SECONDS) {
    voice->Pause();
    inst->Pause();
    GameConfig::BattlePause = true;
    ShowWinCanvas();
  }
  PlayOpponent();
}

// Each press and release at its own event's time: of the lane's two keys, the one that moved.
void BattleSceneController::HandleKeys() {
  using platform::Input::GetKeyUp;
  for (int lane = 0; lane < platform::LANE_COUNT; ++lane) {
    const auto& keys = platform::LANE_KEYS[static_cast<size_t>(lane)];
    if (platform::Input::GetLaneDown(lane))
      OnNoteDownAt(lane, platform::Input::KeyDownTimestamp(GetKeyDown(keys[0]) ? keys[0] : keys[1]));
  }
  for (int lane = 0; lane < platform::LANE_COUNT; ++lane) {
    const auto& keys = platform::LANE_KEYS[static_cast<size_t>(lane)];
    if (platform::Input::GetLaneUp(lane))
      OnNoteUpAt(lane, platform::Input::KeyUpTimestamp(GetKeyUp(keys[0]) ? keys[0] : keys[1]));
  }
}

void BattleSceneController::UpdateHealth() {
  if (health > BattleRules::HEALTH_MAX) {
    health = BattleRules::HEALTH_MAX;
  } else if (health < -BattleRules::HEALTH_TOLERANCE && !lossHandled_) {
    lossHandled_ = true;
    startGame = false;
    voice->Pause();
    inst->Pause();
    if (!playback_) GameUtils::LogBattle(GameUtils::ProgressionStatus::Fail);
    loseCanvas->SetActive(true);
    ShowResults(loseResults);
    SaveReplay(ReplayResult::Lost);
    EndPlayback(ReplayResult::Lost);
    ShowReplayButtons();
  }
  sldHealth->SetValue(health);
}

void BattleSceneController::PlayOpponent() {
  if (dadNoteIdx >= static_cast<int>(song.dadNotes.size())) return;
  const Note& n = song.dadNotes[static_cast<size_t>(dadNoteIdx)];
  // The music delay (seconds) meets chart milliseconds unchanged: the pose starts 1.34 ms
  // after the note's chart time on the battle clock.
  if (time >= n.time + timeStartMusic) {
    if (!n.charToSwap.empty() && !(dadIdx >= 0 && dadIdx < static_cast<int>(listDadName.size()) &&
                                   listDadName[static_cast<size_t>(dadIdx)] == n.charToSwap))
      ShowCharacter(Dads(), n.charToSwap);
    // Held while the note lasts: played again only when something else took the animator.
    platform::Animator* dad = VisibleDad();
    const std::string& pose = LANE_POSES[static_cast<size_t>(n.direct & 3)];
    if (dad && dad->currentState() != pose) dad->Play(pose);
  }
  if (time >= timeStartMusic + n.time + std::max(n.length, BattleRules::DAD_POSE_MIN_MS)) {
    PlayState(VisibleDad(), "idle");
    ++dadNoteIdx;
  }
}

void BattleSceneController::ShowWinCanvas() {
  startGame = false;
  // A replay played back wins nothing: no tokens, no play counted.
  if (!playback_) {
    Tokens::Add(WIN_TOKENS);
    GameUtils::LogBattle(GameUtils::ProgressionStatus::Complete);
  }
  if (winCanvas) winCanvas->SetActive(true);
  ShowResults(winResults);
  SaveReplay(ReplayResult::Won);
  EndPlayback(ReplayResult::Won);
  ShowReplayButtons();
}

void BattleSceneController::UpdateFeedback() {
  const int judged = record.counts().Judged();
  if (!txtFeedback || (record.combo() == shownCombo_ && judged == shownJudged_)) return;
  shownCombo_ = record.combo();
  shownJudged_ = judged;
  // Written into the text's own buffer: it keeps its capacity, so a new combo allocates nothing.
  std::string& line = txtFeedback->text;
  line.clear();
  if (judged != 0)
    fmt::format_to(std::back_inserter(line), "Combo {}   {:.1f} %", shownCombo_, record.accuracy() * 100.0);
}

void BattleSceneController::ShowResults(BattleResults* results) {
  if (!results) return;
  // Across the whole song when its length is known, else up to the last note or press.
  double lengthMs = voice && voice->clip() ? voice->clip()->length() * 1000.0 : 0.0;
  if (lengthMs <= 0.0) {
    for (const Note& n : song.bfNotes) lengthMs = std::max(lengthMs, static_cast<double>(n.time + n.length));
    for (const BattlePress& p : record.presses()) lengthMs = std::max(lengthMs, p.songMs);
    for (double miss : record.missTimes()) lengthMs = std::max(lengthMs, miss);
  }
  results->Show(record, lengthMs);
  if (playback_ && results->btnApply) results->btnApply->SetActive(false);  // the offset was the replay's
}

void BattleSceneController::ReloadActiveScene() {
  const std::string scene = platform::SceneManager::ActiveSceneName();
  if (SceneLoader* loader = SceneLoader::instance())
    loader->LoadScene(scene);
  else
    platform::SceneManager::LoadSceneAsync(scene);
}

}  // namespace hymnal
