// The mode toggle and the voice pad: in voice pad mode the visible character sings one lane's
// sample per tap instead of the song's rows.
#include "play/play_scene_controller.h"

#include "charts/note_skins.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "nib/audio.h"
#include "nib/audio_list.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/storage/prefs.h"
#include "platform/ui/toggle.h"
#include "platform/util/random.h"
#include "play/play_rules.h"
#include "services/iron_source_manager.h"

namespace hymnal {

// Follows the toggle's state: on opens the voice pad under test1, off returns to the song rows
// under test2. Each branch hides one root before showing the other, so the two are not up
// together, and GameConfig::OnTest2 records which one is.
void PlaySceneController::OnTest1Click() {
  IronSourceManager::Instance()->ShowInterstitialAd("interstitial_show_swap_test1_test2", nullptr);
  platform::Prefs& store = Store();
  const bool padMode = test1Toggle->isOn();
  if (padMode) {
    OnPauseClick();
    for (size_t i = 0; i < listNoteTest1.size(); ++i) {
      HideEffect(listNoteTest1[i]);
      listNoteTest1[i]->Play("Note" + std::to_string(noteIdx) + " " + std::to_string(i) + " click");
    }
    test2->SetActive(false);
    test1->SetActive(true);
    // Each mode has its own unlock key, and an unset key reads as 0, so a character open in one
    // mode can still be locked in the other; the swap handler is then called as if its button had
    // been clicked.
    if (turnOnBf && store.GetInt(StoredKeys::UnlockBfTest1(ModKey()), 0) == 0) OnSwapCharClick();
    GameConfig::OnTest2 = false;
  } else {
    for (platform::Animator* note : listNoteNeedClick) note->gameObject()->SetActive(false);
    test1->SetActive(false);
    test2->SetActive(true);
    if (turnOnBf && store.GetInt(StoredKeys::UnlockBf(ModKey()), 0) == 0) OnSwapCharClick();
    GameConfig::OnTest2 = true;
    StartSectionLoad(SECTION_MODE_REDRAW_DELAY);
  }
}

// The bounds check covers the pad's visuals alone; the sample and the character's pose follow from
// direct without it.
void PlaySceneController::OnVoiceClick(int direct) {
  const std::string& character = turnOnBf ? GameConfig::SelectedBfChar() : GameConfig::SelectedDadChar();
  const int lane = PlayRules::VoiceLane(direct);

  if (direct >= 0 && direct < static_cast<int>(listNoteTest1.size())) {
    platform::Animator* pad = listNoteTest1[static_cast<size_t>(direct)];
    platform::Transform* t = pad->transform();
    if (t->childCount() > 0) {
      platform::GameObject* effectObject = t->GetChild(0)->gameObject();
      effectObject->SetActive(true);
      platform::Transform* e = effectObject->transform();
      e->SetLocalEulerAngles(e->localEulerAngles() + glm::vec3(0.0f, 0.0f, platform::Random::Range(0.0f, 360.0f)));
      if (auto* effect = effectObject->GetComponent<platform::Animator>())
        effect->Play("effect" + std::to_string(effectIdx) + " " + std::to_string(direct));
    }
    // One bump at a time, always to the same height above the rest scale: a tap during the previous
    // bump goes on from where the pad stands, so taps faster than the bump never compound.
    platform::Tween::Kill(t);
    // Taken from the note skin, not from the transform, which may be halfway through a bump and
    // would raise the next target.
    const float rest = NoteSkins::RestScale(noteIdx);
    // The pad may be destroyed before the tween completes, so the callback checks a handle instead
    // of keeping the raw pointer.
    platform::Handle<platform::Animator> target(pad);
    platform::Tween::Scale(t, TAP_BUMP_SCALE * rest, TAP_TWEEN_SECONDS).OnComplete([target, rest] {
      if (platform::Animator* p = target.Get()) platform::Tween::Scale(p->transform(), rest, TAP_TWEEN_SECONDS);
    });
  }

  lastVoiceSample = character + "_" + PlayRules::LaneName(direct);
  if (std::optional<Nib::AudioList> key = Nib::VoiceKey(character, lane)) Nib::Audio::Play(*key, 1.0f);

  if (charAnim) charAnim->Play(std::to_string(direct));
  // Restarts the idle countdown; otherwise the timer of an earlier tap would cut the pose of this
  // one short.
  if (playIdle.IsRunning()) StopRoutine(playIdle);
  playIdle = StartRoutine(PlayIdle());
}

platform::Routine PlaySceneController::PlayIdle() {
  co_await platform::WaitSeconds{VOICE_IDLE_SECONDS};
  if (charAnim) charAnim->Play("idle");
}

}  // namespace hymnal
