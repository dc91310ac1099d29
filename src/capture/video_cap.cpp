/*
 * Shows one section of the chart at a time as a row of arrows and plays the matching slice of the
 * voice track, note by note on key presses or a whole section in auto play. The voice's time
 * drives it: Update lights notes as the voice reaches them, and once timePauseMusic is passed it
 * pauses the tracks and, in auto play, moves to the next section. Both modes share currentSection,
 * currentListNotes and currentNoteIdx. Sections change through routines that end in ShowSection,
 * which refills the row and starts again at its first note.
 */
#include "capture/video_cap.h"

#include "capture/capture_rules.h"
#include "charts/note_skins.h"
#include "charts/song_reader.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/ads/ad_mediation.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/engine/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/util/assert.h"
#include "platform/util/random.h"
#include "shell/arrow_row.h"
#include "shell/scene_loader.h"
#include "shell/skin_animations.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hymnal {

using platform::Key;
using platform::Input::GetKeyDown;
using platform::Input::GetLaneDown;

void VideoCap::Awake() {
  HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(voice), HYMNAL_REF(inst), HYMNAL_REF(charHolder));
  platform::AdMediation::Current().HideBanner();  // the recording shows the scene alone
  autoPlay = false;
  const std::string& modKey = GameConfig::SelectedModKey();
  songName = GameConfig::ChartKey(modKey);
  unlock = true;
  // The lower bound of 1 keeps the range from being empty when no skins are counted.
  noteIdx = platform::Random::Range(0, std::max(GameConfig::NoteSkin, 1));
  effectId = platform::Random::Range(0, std::max(GameConfig::EffectSkin, 1));

  auto notes = SkinAnimations::NoteSkin(noteIdx);
  auto effects = SkinAnimations::Effect(effectId);
  for (platform::Animator* button : listNoteNeedClick) {
    button->SetAnimationSet(notes);
    if (button->transform()->childCount() == 0) continue;
    if (auto* flash = button->transform()->GetChild(0)->gameObject()->GetComponent<platform::Animator>())
      flash->SetAnimationSet(effects);
  }

  // A chart that does not read leaves no sections: the scene shows the character and waits.
  if (std::optional<Song> read = SongReader::LoadForMod(modKey)) song = std::move(*read);
  currentCharaterNotes = song.dadNotes;
  LoadCharacter();

  using platform::Resources;
  voice->SetClip(Resources::Get().LoadAudio(SongResources::VoiceTrackPath(modKey)));
  // The tracks stand still until PlaySlice starts them.
  voice->Pause();
  if (CaptureRules::HasBgMusic(GameConfig::SelectingModId)) {
    inst->SetClip(Resources::Get().LoadAudio(SongResources::BgTrackPath(modKey)));
    inst->Pause();
  }
  // The background starts silent; M switches it between 0 and 1.
  inst->SetVolume(0.0f);

  currentSection = 0;
  StartRoutine(LoadNextSection(0.0f));
  if (SceneLoader* loader = SceneLoader::instance()) loader->UnLoad();
}

void VideoCap::LoadCharacter() {
  auto figure =
      platform::Resources::Get().LoadTemplate(SongResources::CharacterPath(GameConfig::SelectedDadChar()));
  // Without a figure the scene goes on: the code that poses the character tests charAnim first.
  if (!figure) return;
  dadPrefab = platform::Instantiate(*figure, charHolder);
  dadAnim = CaptureRules::FigureAnimator(dadPrefab, songName);
  dadPrefab->SetActive(true);
  charAnim = dadAnim;
}

void VideoCap::Reset() {
  for (platform::Animator* button : listNoteNeedClick) {
    // The flash is hidden along with its arrow, or it would show again as soon as the arrow comes
    // back.
    if (button->transform()->childCount() > 0) button->transform()->GetChild(0)->gameObject()->SetActive(false);
    button->gameObject()->SetActive(false);
  }
}

void VideoCap::ShowSection() {
  const int sections = static_cast<int>(currentCharaterNotes.size());
  // Callers just count currentSection up; the return to the first section happens here.
  if (currentSection >= sections) currentSection = 0;
  Reset();
  currentNoteIdx = 0;
  if (sections == 0) {
    // An empty list makes OnNoteClick and the auto play step do nothing.
    currentListNotes.clear();
    return;
  }
  currentListNotes = currentCharaterNotes[static_cast<size_t>(currentSection)];
  ArrowRow::Show(listNoteNeedClick, currentListNotes, noteIdx);
}

platform::Routine VideoCap::LoadNextSection(float delay) {
  co_await platform::WaitSeconds{delay};
  ShowSection();
}

platform::Routine VideoCap::AutoPlayNextSection(float delay) {
  co_await platform::WaitSeconds{delay};
  ShowSection();
  // autoPlay is still false here, so an empty section ends auto play.
  if (currentListNotes.empty()) co_return;
  const Note& last = currentListNotes.back();
  PlaySlice(currentListNotes.front().time, last.time + last.length);
  // Set only after PlaySlice has moved timePauseMusic on; set earlier, Update could take the old
  // end for this section's and skip it.
  autoPlay = true;
}

void VideoCap::PlaySlice(float from, float until) {
  voice->SetTime(from);
  voice->Play();
  voice->PauseAt(until);
  // Takes the time the voice reports and not the one asked for, so both tracks start from the same
  // place.
  inst->SetTime(voice->time());
  inst->Play();
  inst->PauseAt(until);
  // Must be the same end as in PauseAt, because Update tells by it that the slice is over.
  timePauseMusic = until;
}

void VideoCap::PlayIdlePose() {
  // Asked every frame while the tracks stand: only a change of pose restarts the animation.
  if (charAnim && charAnim->currentState() != "idle") charAnim->Play("idle");
}

void VideoCap::Update() {
  if (GetKeyDown(Key::K) || GetKeyDown(Key::L)) {
    if (GetKeyDown(Key::K))
      GameConfig::Prev();
    else
      GameConfig::Next();
    // Loading the active scene again runs Awake for the newly selected mod. With both keys down K
    // decides.
    platform::SceneManager::LoadScene(platform::SceneManager::ActiveSceneName());
  }

  // Stays true on each frame after the slice until another one starts, so what follows must bear
  // repeating.
  if (voice->time() >= timePauseMusic) {
    voice->Pause();
    inst->Pause();
    PlayIdlePose();
    if (autoPlay) {
      // Cleared before the routine starts; otherwise currentSection would go up on each frame of
      // the wait.
      autoPlay = false;
      ++currentSection;
      StartRoutine(AutoPlayNextSection(0.0f));
    }
  }

  for (int lane = 0; lane < platform::LANE_COUNT; ++lane)
    if (GetLaneDown(lane)) OnNoteClick(lane);

  if (GetKeyDown(Key::Space)) {
    if (autoPlay)
      OnPauseClick();
    else
      OnAutoPlayClick();
  }

  if (GetKeyDown(Key::M)) inst->SetVolume(1.0f - inst->volume());

  // Lights at most one note a frame, so notes of equal time light on successive frames.
  if (autoPlay && currentNoteIdx < static_cast<int>(currentListNotes.size()) &&
      voice->time() >= currentListNotes[static_cast<size_t>(currentNoteIdx)].time) {
    ShowClickNoteEffect(currentListNotes[static_cast<size_t>(currentNoteIdx)].direct, currentNoteIdx);
    ++currentNoteIdx;
  }
}

void VideoCap::OnNoteClick(int direct) {
  if (currentNoteIdx >= static_cast<int>(currentListNotes.size())) return;
  // Chart directions may go past 3: a note of direction 6 is answered by lane 2. A press of
  // another lane is ignored.
  if (direct == currentListNotes[static_cast<size_t>(currentNoteIdx)].direct % 4) NewOnNoteClick(currentNoteIdx);
}

void VideoCap::NewOnNoteClick(int idx) {
  const int count = static_cast<int>(currentListNotes.size());
  if (autoPlay || currentNoteIdx >= count || idx < 0 || idx >= count) return;
  // A copy, which stays valid even if the list is refilled while the note is handled.
  const Note note = currentListNotes[static_cast<size_t>(idx)];
  ShowClickNoteEffect(note.direct, idx);
  PlaySlice(note.time, note.time + note.length);
  if (idx == currentNoteIdx) {
    ++currentNoteIdx;
    // Until the row's last note is played, the section stays as it is.
    if (currentNoteIdx != count) return;
    ++currentSection;
    // The minimum leaves the last arrow on show when its note has no length.
    StartRoutine(LoadNextSection(std::max(note.length, MIN_SECTION_DELAY)));
  } else {
    // Out of turn: heard, then the same section starts over once its slice has played.
    platform::Haptics::Failure();
    StartRoutine(LoadNextSection(note.length));
  }
}

void VideoCap::ShowClickNoteEffect(int direct, int idx) {
  // The pose uses the full direction and the arrow its lane: direction 6 plays the state "6" and
  // lights lane 2's look. An index beyond the row still poses the character.
  if (charAnim) charAnim->Play(std::to_string(direct));
  if (idx < 0 || idx >= static_cast<int>(listNoteNeedClick.size())) return;
  ArrowRow::ShowTapped(listNoteNeedClick[static_cast<size_t>(idx)], noteIdx, effectId, direct % 4);
}

void VideoCap::OnAutoPlayClick() {
  autoPlay = true;
  StartRoutine(LoadNextSection(0.0f));
  const int sections = static_cast<int>(currentCharaterNotes.size());
  if (sections == 0) return;
  // After the last section currentSection may equal the count until ShowSection runs; the
  // remainder gives the same section it will show, such as 5 % 5 = 0.
  const Section& section = currentCharaterNotes[static_cast<size_t>(currentSection % sections)];
  if (section.empty()) return;
  PlaySlice(section.front().time, section.back().time + section.back().length);
}

void VideoCap::OnPauseClick() {
  voice->Pause();
  inst->Pause();
  // Cleared so that Update does not take the stopped slice for a finished section. The same
  // section is then shown again from its first note.
  autoPlay = false;
  PlayIdlePose();
  StartRoutine(LoadNextSection(0.0f));
}

std::string VideoCap::DumpState() const {
  // The ordered type keeps the keys in the order they are written here.
  nlohmann::ordered_json j;
  j["songName"] = songName;
  j["currentSection"] = currentSection;
  j["sections"] = currentCharaterNotes.size();
  j["currentNoteIdx"] = currentNoteIdx;
  j["timePauseMusic"] = timePauseMusic;
  j["autoPlay"] = autoPlay;
  j["noteIdx"] = noteIdx;
  j["effectId"] = effectId;
  j["charAnim"] = charAnim ? charAnim->currentState() : std::string();
  return j.dump();
}

}  // namespace hymnal
