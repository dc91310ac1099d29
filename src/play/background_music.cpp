// The background music (the song's instrumental track): its switch, its unlock by a rewarded
// ad and the note-progress figure beside it.
#include "play/play_scene_controller.h"

#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/play_rules.h"
#include "services/game_utils_analytics.h"
#include "services/iron_source_manager.h"
#include "shell/toast.h"

namespace hymnal {

namespace {
// The instrumental's volume when audible; the source clamps it to full volume.
constexpr float BG_MUSIC_ON_VOLUME = 100.0f;
}  // namespace

// Moves only the volume; the track is neither started nor paused here. The stored preference is
// left alone too, so entry can mute the music of a song with unfinished rows and still keep the
// player's choice.
void PlaySceneController::SetBgMusicAudible(bool on) {
  turnOnBgMusic = on;
  inst->SetVolume(on ? BG_MUSIC_ON_VOLUME : 0.0f);
  bgMusicSignal->SetSprite(on ? spriteBgMusicOn : spriteBgMusicOff);
}

void PlaySceneController::UnlockBgMusic() {
  GameConfig::TurnOnBgMusic = true;
  platform::Prefs& store = Store();
  store.SetInt(StoredKeys::TURN_ON_BG_MUSIC, 1);
  SetBgMusicAudible(true);
  btnUnlockBgMusic->SetActive(false);
  // This key belongs to the mod and keeps the lock hidden on later visits, while TURN_ON_BG_MUSIC
  // above is one switch shared between mods.
  store.SetInt(StoredKeys::UnlockBgMusic(ModKey()), 1);
  popupUnlockBgMusic->SetActive(true);
  AddTokens(UNLOCK_TOKENS);
}

void PlaySceneController::OnUnlockBgMusicClick() {
  OnPauseClick();
  // The ad may end after the scene is gone; the handle then yields null and nothing is granted.
  platform::Handle<PlaySceneController> self(this);
  IronSourceManager::Instance()->ShowRewardedAds(
      [self] {
        PlaySceneController* c = self.Get();
        if (!c) return;
        GameUtils::LogDesignEvent("reward_ads_show_unlock_bgmusic_" + c->ModKey());
        c->UnlockBgMusic();
      },
      nullptr, Toast::WatchToUnlock);
}

void PlaySceneController::OnBgMusicClick() {
  // Flips what is heard, not the stored preference. The two differ when entry muted an unfinished
  // song: the preference is on, turnOnBgMusic is false, and the first click makes the music
  // audible.
  const bool on = !turnOnBgMusic;
  GameConfig::TurnOnBgMusic = on;
  Store().SetInt(StoredKeys::TURN_ON_BG_MUSIC, on ? 1 : 0);
  SetBgMusicAudible(on);
}

void PlaySceneController::UpdateBgMusicUnlock(int noteIndex) {
  int& counter = turnOnBf ? lastestBfNote : lastestDadNote;
  // The counter only rises: at 40, note 12 writes nothing and note 41 is stored.
  if (counter < noteIndex) {
    counter = noteIndex;
    Store().SetInt(turnOnBf ? StoredKeys::LastestBfNote(ModKey()) : StoredKeys::LastestDadNote(ModKey()), counter);
  }
  RefreshNoteProgress();
}

void PlaySceneController::RefreshNoteProgress() {
  txtProgressBgMusic->SetText(
      PlayRules::NoteProgressText(lastestDadNote, lastestBfNote, song.dadNoteCount, song.bfNoteCount));
}

}  // namespace hymnal
