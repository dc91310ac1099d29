// The battle's replay. While the player plays, every press and release the lanes take is kept
// with its moment on the song's clock, from the moment that clock starts; at the end (won,
// lost or left) the replay is saved into the data folder with the audio offset in force, the
// chart's hash, the result and the counts. A battle entered with a queued replay plays it back
// instead: the live lanes are shut, the recorded presses are fed to the same engine at their
// recorded moments on the frames that took them, the recorded audio offset is in force (the
// stored one is never touched), and nothing of the saved progress changes.
#include "battle/battle_scene_controller.h"

#include "battle/battle_results.h"
#include "battle/note_spawn_controller.h"
#include "config/game_config.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "platform/util/log.h"
#include "replay/replay_check.h"
#include "replay/replay_folder.h"
#include "replay/replay_queue.h"

#include <fmt/format.h>

#include <ctime>

namespace hymnal {
namespace {

// A recorded event belongs to the frame whose lane clock stood within this of its mark; the
// frames of one rate are a frame apart. ms.
constexpr double FRAME_MATCH_MS = 1.0;

const char* const COUNT_NAMES[5] = {"SICK", "GOOD", "BAD", "SHIT", "misses"};

// How the end of a playback differs from what its replay recorded; "" when it does not.
std::string Difference(const Replay& replay, ReplayResult result, const JudgementCounts& counts, float health) {
  if (result != replay.result)
    return fmt::format("it ended {} where the replay ended {}", ReplayResultName(result),
                       ReplayResultName(replay.result));
  for (size_t i = 0; i < 5; ++i) {
    const int count = i < 4 ? counts.byLabel[i] : counts.misses;
    if (count != replay.counts[i])
      return fmt::format("{} {} where the replay has {}", count, COUNT_NAMES[i], replay.counts[i]);
  }
  if (health != replay.health) return fmt::format("health {} where the replay has {}", health, replay.health);
  return "";
}

}  // namespace

void BattleSceneController::TakeReplay() {
  playback_ = nullptr;
  playbackNext_ = 0;
  playbackEnded_ = false;
  replayEvents_.clear();
  replayPath_.clear();
  songClockStarted_ = false;
  replaySaved_ = false;
  QueuedReplay queued = ReplayQueue::Take();
  if (!queued.replay) return;
  // Checked when it was queued; a chart changed since, or a mod switched under it, is refused
  // here too rather than played back wrong.
  std::string why;
  if (queued.replay->modKey != modKey_)
    why = fmt::format("is of \"{}\", not of the battle's mod \"{}\"", queued.replay->modKey, modKey_);
  else
    why = WhyNotPlayable(*queued.replay);
  if (!why.empty()) {
    platform::Log::Error("replay", "{} {}; the battle is played instead", queued.path, why);
    return;
  }
  playback_ = std::move(queued.replay);
  replayPath_ = std::move(queued.path);
  if (txtReplay) txtReplay->gameObject()->SetActive(true);
  // A replay pays nothing and offers no offset of its own.
  const std::string line = "Replay of " + ShownReplayDate(playback_->date);
  for (platform::Text* text : listTxtResultLine)
    if (text) text->SetText(line);
}

void BattleSceneController::RecordLane(int direct, double laneMs, bool down) {
  if (playback_ || !songClockStarted_ || replaySaved_) return;
  replayEvents_.push_back({.songMs = laneMs - noteSpawnController->songZeroMs,
                           .lane = direct,
                           .down = down,
                           .leadMs = laneMs - noteSpawnController->laneMs()});
}

// In the frame step where the keys are read: the frame's lane clock has not moved yet, as
// when the battle took the events.
void BattleSceneController::FeedReplay() {
  if (!playback_ || !songClockStarted_) return;
  const double frameMs = noteSpawnController->SongTime();
  const std::vector<ReplayEvent>& events = playback_->events;
  while (playbackNext_ < events.size()) {
    const ReplayEvent& e = events[playbackNext_];
    if (e.songMs - e.leadMs > frameMs + FRAME_MATCH_MS) break;
    ++playbackNext_;
    const double laneMs = noteSpawnController->songZeroMs + e.songMs;
    if (e.down)
      PressLane(e.lane, laneMs);
    else
      ReleaseLane(e.lane, laneMs, true);
  }
}

// A replay of a battle the player left ends where they left it.
void BattleSceneController::StopAtReplayEnd() {
  if (!playback_ || playbackEnded_ || playback_->result != ReplayResult::Left || !songClockStarted_) return;
  if (playbackNext_ < playback_->events.size() || noteSpawnController->SongTime() < playback_->endMs) return;
  voice->Pause();
  inst->Pause();
  GameConfig::BattlePause = true;
  startGame = false;
  if (txtLoseTitle) txtLoseTitle->SetText("Replay over");
  if (listTxtResultLine[1]) listTxtResultLine[1]->SetText("The battle was left here");
  loseCanvas->SetActive(true);
  ShowResults(loseResults);
  EndPlayback(ReplayResult::Left);
}

void BattleSceneController::EndPlayback(ReplayResult result) {
  if (!playback_ || playbackEnded_) return;
  playbackEnded_ = true;
  const std::string difference = Difference(*playback_, result, record.counts(), health);
  if (difference.empty())
    platform::Log::Info("replay", "{}: played back as it was recorded: {}, health {}", replayPath_,
                        ReplayResultName(result), health);
  else
    platform::Log::Warn("replay", "{}: the playback differs from the replay: {}", replayPath_, difference);
  ReplayQueue::MarkEnded();
  ShowReplayButtons();
}

void BattleSceneController::SaveReplay(ReplayResult result) {
  if (playback_ || replaySaved_ || !songClockStarted_) return;
  replaySaved_ = true;
  Replay replay;
  replay.modKey = modKey_;
  replay.chartHash = ChartHash(modKey_);
  if (replay.chartHash.empty()) {
    platform::Log::Warn("replay", "no replay of this battle: the chart of \"{}\" does not read", modKey_);
    return;
  }
  replay.date = ReplayDate(std::time(nullptr));
  replay.result = result;
  replay.audioOffsetMs = replayOffsetMs_;
  replay.health = health;
  replay.endMs = noteSpawnController->SongTime();
  const JudgementCounts& counts = record.counts();
  for (size_t i = 0; i < 4; ++i) replay.counts[i] = counts.byLabel[i];
  replay.counts[4] = counts.misses;
  replay.accuracy = record.accuracy();
  replay.maxCombo = record.maxCombo();
  replay.events = std::move(replayEvents_);
  replayEvents_.clear();
  std::string error;
  replayPath_ = ReplayFolder::Save(ReplayFolder::Path(), replay, &error);
  if (replayPath_.empty()) platform::Log::Warn("replay", "the battle's replay was not saved: {}", error);
}

void BattleSceneController::ShowReplayButtons() {
  for (platform::GameObject* button : listBtnWatchReplay)
    if (button) button->SetActive(!replayPath_.empty());
}

void BattleSceneController::OnWatchReplayClick() {
  if (replayPath_.empty()) return;
  WatchReplay(replayPath_);
}

}  // namespace hymnal
