// Scene entry of the battle: resources, the chart, the countdown and the music start.
#include "battle/battle_scene_controller.h"

#include "battle/game_utils_screen.h"
#include "battle/note_item.h"
#include "battle/note_spawn_controller.h"
#include "charts/song_reader.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/util/assert.h"
#include "platform/util/log.h"
#include "services/game_utils_analytics.h"
#include "services/signals.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace hymnal {

// Static, so the value outlives the scene; each Awake overwrites it with that battle's start.
float BattleSceneController::TimeStartPlay = 0.0f;

// Resets the battle's state, then works in a fixed order: the mod key first, the queued replay
// checked against that key, the animator state names, and last the resources, which use all three.
void BattleSceneController::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(bgHolder), HYMNAL_REF(dadHolder), HYMNAL_REF(bfHolder),
                     HYMNAL_REF(voice), HYMNAL_REF(inst), HYMNAL_REF(noteSpawnController), HYMNAL_REF(sldHealth),
                     HYMNAL_REF(bfIcon), HYMNAL_REF(dadIcon), HYMNAL_REF(imgStart), HYMNAL_REF(pauseCanvas),
                     HYMNAL_REF(winCanvas), HYMNAL_REF(loseCanvas), HYMNAL_REF(canvasGroup));
  // Presses index these four lists by lane and use the entries without a null check, so a gap in
  // the layout has to show up here.
  for (size_t lane = 0; lane < listNote.size(); ++lane)
    HYMNAL_ASSERT(listNote[lane] && listEffect[lane] && listMask[lane] && listPoolEatEffect[lane],
                  fmt::format("BattleSceneController: the layout did not set every piece of lane {}", lane));
  platform::Application::SetTargetFrameRate(60);
  GameConfig::LastScene = "BattleScene";
  // The flag is global and a won battle leaves it true; still set, it would make Update return
  // before any key, health or clock step.
  GameConfig::BattlePause = false;

  noteIdx = Store().GetInt(StoredKeys::NOTE, 0);
  effectIdx = Store().GetInt(StoredKeys::EFFECT, 0);
  canvasGroup->blocksRaycasts = false;  // lane taps wait for the music

  dadNoteIdx = bfNoteIdx = 0;
  time = 0.0f;
  startGame = false;
  // UpdateHealth caps this at HEALTH_MAX and calls the loss once it falls below -HEALTH_TOLERANCE,
  // so exactly 0 still plays on.
  health = 5.0f;
  for (auto& queue : listNoteItem) {
    queue.clear();
    queue.reserve(LANE_QUEUE_RESERVE);  // a lane never holds more at once: no allocation per note
  }
  // When each lane's current hold was pressed, in lane clock ms; ReleaseLane subtracts it to get
  // the time held.
  listTimeClick = {0.0, 0.0, 0.0, 0.0};
  noteSpawnController->music = voice;
  listDadPrefab.clear();
  listBfPrefab.clear();
  listDadAnim.clear();
  listBfAnim.clear();
  listDadName.clear();
  listBfName.clear();
  dadSlots_.clear();
  bfSlots_.clear();
  dadSwaps_.clear();
  bfSwaps_.clear();
  dadIdx = bfIdx = 0;
  // Latches the loss: health stays below the limit on later frames, and without it each of them
  // would show the results again.
  lossHandled_ = false;

  std::string importedError;
  imported_ = SelectedImportedSong(platform::Engine::Current().dataDir(), importedError);
  if (!importedError.empty()) platform::Log::Error("battle", "{}", importedError);
  modKey_ = imported_ ? imported_->modKey : GameConfig::SelectedModKey();
  chartKey_ = GameConfig::ChartKey(modKey_);
  // Needs modKey_, since a replay of another mod is refused, and must run before playback_ is read
  // below and in LoadResources.
  TakeReplay();
  // For this mod a hit plays the bfPoseStates_ pose on the opponent's figure instead of the
  // player's own.
  tugOWar_ = modKey_ == "tug o war";
  const std::string note = std::to_string(noteIdx);
  const std::string effect = std::to_string(effectIdx);
  // Built once so that a press only looks its names up. With noteIdx 2, effectIdx 0 and lane 1
  // they are "Note2 1", "Note2 1 click", "effect0 1" and "1 bf".
  for (size_t lane = 0; lane < 4; ++lane) {
    const std::string l = std::to_string(lane);
    receptorStates_[lane] = "Note" + note + " " + l;
    clickStates_[lane] = "Note" + note + " " + l + " click";
    effectStates_[lane] = "effect" + effect + " " + l;
    bfPoseStates_[lane] = l + " bf";
  }

  // (H - conv(200)) / speed / 1000: 1.34375 s on every screen while TimeToMove is 3.
  timeStartMusic = (GameUtils::GetScreeHeight() - GameUtils::ConvertHeightWithCurrentScreen(200.0f)) /
                   GameUtils::GetSpeedOnMilisecond() / 1000.0f;

  LoadResources();

  TimeStartPlay = static_cast<float>(platform::Time::time());
  // A playback is not counted as a song started.
  if (!playback_) GameUtils::LogDesignEvent("play_song_start_" + modKey_, 0.0f);
  Invoke("LoadCharacter", LOAD_CHARACTER_DELAY, [this] { LoadCharacter(); });
}

// Called by Awake once imported_, modKey_, playback_ and the receptor state names are set. Both
// tracks are left paused for StartPlayMusic.
void BattleSceneController::LoadResources() {
  platform::Resources& resources = platform::Resources::Get();
  const int background = Store().GetInt(StoredKeys::BACKGROUND, 0);
  if (auto bg = resources.LoadTemplate(SongResources::BackgroundTemplatePath(background)))
    platform::Instantiate(*bg, bgHolder);

  // An imported song plays its own file as the voice track and has no instrumental.
  std::string error;
  // A failed read is logged and leaves song as it was; the voice clip is still set below.
  if (imported_) {
    if (auto read = ReadImportedBattleSong(*imported_, error))
      song = std::move(*read);
    else
      platform::Log::Error("battle", "{}", error);
  } else if (GameConfig::SelectingImportedSong.empty()) {
    // An import that is selected but did not resolve takes neither branch, here or at the voice
    // clip, so the mod's own chart and track do not stand in for it.
    song = SongReader::ParseSongDataForBattle(resources.LoadJson(SongResources::ChartPath(modKey_)));
  }
  record.Reserve(song.bfNotes.size());
  // One press and one release per note, plus slack for taps that hit nothing: 300 notes reserve
  // 600 and the slack. A playback records no events.
  if (!playback_) replayEvents_.reserve(2 * song.bfNotes.size() + REPLAY_EVENT_SLACK);

  for (size_t i = 0; i < listNote.size(); ++i) PlayState(listNote[i], receptorStates_[i % 4]);

  if (imported_)
    voice->SetClip(platform::AudioClip::Load(imported_->audioFile, imported_->song.title));
  else if (GameConfig::SelectingImportedSong.empty())
    voice->SetClip(resources.LoadAudio(SongResources::VoiceTrackPath(modKey_)));
  voice->Pause();
  const int mod = GameConfig::SelectingModId;
  // The id is checked against both ends of the list before it indexes it; outside the list there
  // is no instrumental.
  const bool hasBg = GameConfig::SelectingImportedSong.empty() && mod >= 0 &&
                     mod < static_cast<int>(GameConfig::haveBgMusic.size()) &&
                     GameConfig::haveBgMusic[static_cast<size_t>(mod)];
  if (hasBg) inst->SetClip(resources.LoadAudio(SongResources::BgTrackPath(modKey_)));
  inst->Pause();
}

// Waits before every step, the first included. i runs 3, 2, 1, 0, and at -1 onEnd is called, so it
// comes five steps after the start.
platform::Routine BattleSceneController::Countdown(std::function<void()> onEnd) {
  int i = 3;
  for (;;) {
    co_await platform::WaitSeconds{COUNTDOWN_STEP_SECONDS};
    // Tested before the lists are indexed, as i is -1 by now.
    if (i < 0) {
      if (onEnd) onEnd();
      co_return;
    }
    if (auto* sound = imgStart->gameObject()->GetComponent<platform::AudioSource>()) {
      sound->SetClip(listSoundStart[static_cast<size_t>(i)]);
      sound->Play();
    }
    // Step 3 has a sound but no picture; steps 2 to 0 have both.
    if (i <= 2) {
      imgStart->sprite = listSpriteStart[static_cast<size_t>(i)];
      platform::Transform* t = imgStart->transform();
      // Shrinks the picture to nothing once its tween is done, hiding it until the next step.
      platform::Tween::Scale(t, COUNTDOWN_IMAGE_SCALE, COUNTDOWN_IMAGE_SECONDS).OnComplete([t] {
        t->SetLocalScale(0.0f);
      });
    }
    --i;
  }
}

void BattleSceneController::StartPlayMusic() {
  // The delayed call comes on a frame, up to one after the lead-in's end: the music starts as
  // far into the song as the lane clock has run past it, so the clock hands over without a jump.
  const double late = std::max(0.0, noteSpawnController->SongTime() / 1000.0);
  // Both tracks get the same offset so they stay together: a lane clock 12 ms into the song starts
  // each at 0.012 s.
  for (platform::AudioSource* track : {voice, inst}) {
    track->SetTime(late);
    track->Play();
  }
  // From here Update moves the battle clock, watches for the win and plays the opponent.
  startGame = true;
  canvasGroup->blocksRaycasts = true;
}

// Notes reach the lane queues only through these signals. Each listener added here has its removal
// in OnDisable, so keep the two lists matched.
void BattleSceneController::OnEnable() {
  using platform::SignalHub;
  SignalHub::Get<AddNewNoteSignal>().AddListener(this, &BattleSceneController::OnAddNewNote);
  SignalHub::Get<RemoveNoteSignal>().AddListener(this, &BattleSceneController::OnRemoveNote);
  SignalHub::Get<OnEatLongNoteSignal>().AddListener(this, &BattleSceneController::OnEatLongNote);
  SignalHub::Get<SwapBfCharSignal>().AddListener(this, &BattleSceneController::OnSwapBfChar);
}

void BattleSceneController::OnDisable() {
  // Does nothing when a win or loss has already saved the replay, in a playback, or before the
  // song clock has started.
  SaveReplay(ReplayResult::Left);  // left before the end: the scene goes, or the game closes
  using platform::SignalHub;
  SignalHub::Get<AddNewNoteSignal>().RemoveListener(this, &BattleSceneController::OnAddNewNote);
  SignalHub::Get<RemoveNoteSignal>().RemoveListener(this, &BattleSceneController::OnRemoveNote);
  SignalHub::Get<OnEatLongNoteSignal>().RemoveListener(this, &BattleSceneController::OnEatLongNote);
  SignalHub::Get<SwapBfCharSignal>().RemoveListener(this, &BattleSceneController::OnSwapBfChar);
}

// Accepts null, so callers can pass a visible figure without checking that there is one.
void BattleSceneController::PlayState(platform::Animator* animator, const std::string& state) {
  if (animator) animator->Play(state);
}

// A JSON snapshot of the running battle; laneQueues holds the number of notes waiting in each
// lane, not the notes.
std::string BattleSceneController::DumpState() const {
  nlohmann::json queues = nlohmann::json::array();
  for (const auto& q : listNoteItem) queues.push_back(q.size());
  return nlohmann::json{{"health", health},
                        {"time", time},
                        {"startGame", startGame},
                        {"dadNoteIdx", dadNoteIdx},
                        {"dadNotes", song.dadNotes.size()},
                        {"bfNotes", song.bfNotes.size()},
                        {"dadIdx", dadIdx},
                        {"bfIdx", bfIdx},
                        {"listDadName", listDadName},
                        {"listBfName", listBfName},
                        {"laneQueues", queues},
                        {"timeStartMusic", timeStartMusic},
                        {"lastErrorMs", lastErrorMs}}
      .dump();
}

}  // namespace hymnal
