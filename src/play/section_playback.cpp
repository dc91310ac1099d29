// Section playback: taps on the row's arrows, their hit effects, row changes, auto-play,
// pause and the reset button.
#include "play/play_scene_controller.h"

#include "charts/note_skins.h"
#include "config/game_config.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/haptics/haptics.h"
#include "platform/ui/text.h"
#include "platform/util/random.h"
#include "play/play_rules.h"
#include "services/iron_source_manager.h"
#include "shell/arrow_row.h"

namespace hymnal {

void PlaySceneController::OnNoteClick(int direct) {
  if (currentNoteIdx >= static_cast<int>(currentListNotes.size())) return;
  if (direct == currentListNotes[static_cast<size_t>(currentNoteIdx)].direct % 4) NewOnNoteClick(currentNoteIdx);
}

void PlaySceneController::NewOnNoteClick(int idx) {
  const int rowLength = static_cast<int>(currentListNotes.size());
  if (autoPlay || currentNoteIdx >= rowLength || idx < 0 || idx >= rowLength) return;
  const Note& note = currentListNotes[static_cast<size_t>(idx)];
  ShowClickNoteEffect(note.direct, idx);
  PlaySlice(note.time, note.time + note.length);

  if (idx == currentNoteIdx) {
    UpdateBgMusicUnlock(note.indexInSection);
    ++currentNoteIdx;
    if (currentNoteIdx != rowLength) return;
    ++currentSection;
    StartSectionLoad(PlayRules::RowChangeDelay(currentListNotes.back().length));
  } else {
    // Heard, but out of order: when its slice has played the row starts over.
    platform::Haptics::LightImpact();
    StartSectionLoad(note.length);
  }
}

void PlaySceneController::PlaySlice(float from, float until) {
  // The end goes to the audio thread with the start, so the slice ends on its own sample
  // rather than at the first frame after it; the per-frame check then finds the tracks at it.
  voice->SetTime(from);
  voice->Play();
  voice->PauseAt(until);
  inst->SetTime(voice->time());
  inst->Play();
  inst->PauseAt(until);
  timePauseMusic = until;
}

void PlaySceneController::ShowClickNoteEffect(int direct, int idx) {
  if (charAnim) charAnim->Play(std::to_string(direct));
  if (idx < 0 || idx >= static_cast<int>(listNoteNeedClick.size())) return;
  ArrowRow::ShowTapped(listNoteNeedClick[static_cast<size_t>(idx)], noteIdx, effectIdx, direct % 4);
}

void PlaySceneController::StartSectionLoad(float delay) { StartRoutine(LoadNextSection(delay)); }

void PlaySceneController::StartAutoPlayNextSection(float delay) { StartRoutine(AutoPlayNextSection(delay)); }

platform::Routine PlaySceneController::LoadNextSection(float delay) {
  co_await platform::WaitSeconds{delay};
  UpdateProgress();
  ResetSection();
}

void PlaySceneController::HideEffect(platform::Animator* note) {
  if (note->transform()->childCount() > 0) note->transform()->GetChild(0)->gameObject()->SetActive(false);
}

void PlaySceneController::ResetSection() {
  const int sections = static_cast<int>(currentCharaterNotes.size());
  // After the last row the first one follows (a stored position past the end does too).
  if (currentSection >= sections) currentSection = 0;
  for (platform::Animator* note : listNoteNeedClick) {
    HideEffect(note);
    note->gameObject()->SetActive(false);
  }
  currentNoteIdx = 0;
  if (txtRowCaption) txtRowCaption->gameObject()->SetActive(sections > 0);
  if (sections == 0) {
    currentListNotes.clear();
    txtSection->SetText(song.dadNotes.empty() && song.bfNotes.empty() ? "No notes in this chart"
                                                                      : "No notes on this side");
    return;
  }
  currentListNotes = currentCharaterNotes[static_cast<size_t>(currentSection)];
  ArrowRow::Show(listNoteNeedClick, currentListNotes, noteIdx);
  txtSection->SetText(std::to_string(currentSection + 1) + "/" + std::to_string(sections));
}

void PlaySceneController::OnAutoPlayClick() {
  if (currentListNotes.empty()) return;  // nothing to perform
  autoPlay = true;
  StartSectionLoad(0.0f);
  const Note& last = currentListNotes.back();
  PlaySlice(currentListNotes.front().time, last.time + last.length);
  btnAutoPlay->SetActive(false);
  btnPause->SetActive(true);
}

platform::Routine PlaySceneController::AutoPlayNextSection(float delay) {
  co_await platform::WaitSeconds{delay};
  UpdateProgress();
  ResetSection();
  for (platform::GameObject* popup : {popupUnlockBf, popupUnlockBgMusic, popupReward, completeSectionPopup})
    if (popup && popup->activeSelf()) co_return;  // the reward popup may be absent
  if (currentListNotes.empty()) co_return;
  const Note& last = currentListNotes.back();
  PlaySlice(currentListNotes.front().time, last.time + last.length);
  autoPlay = true;
}

void PlaySceneController::PlayIdlePose() {
  // Asked every frame while the tracks stand: only a change of pose restarts the animation.
  if (charAnim && charAnim->currentState() != "idle") charAnim->Play("idle");
}

void PlaySceneController::OnPauseClick() {
  voice->Pause();
  inst->Pause();
  autoPlay = false;
  PlayIdlePose();
  ResetSection();
  btnAutoPlay->SetActive(true);
  btnPause->SetActive(false);
}

void PlaySceneController::OnResetClick() {
  OnPauseClick();
  platform::Handle<PlaySceneController> self(this);
  IronSourceManager::Instance()->ShowInterstitialAd("interstitial_show_reset_section_" + ModKey(), [self] {
    PlaySceneController* c = self.Get();
    if (!c) return;
    c->currentSection = 0;
    c->StartSectionLoad(0.0f);
  });
}

}  // namespace hymnal
