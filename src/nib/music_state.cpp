#include "nib/music_state.h"

#include "nib/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace Nib {

void MusicState::Start() {
  src = gameObject()->GetComponent<platform::AudioSource>();
  if (Audio* manager = Audio::instance()) manager->LoadMusicState();
}

void MusicState::OnEnable() {
  if (listener_ == 0) {
    listener_ = Audio::onMusicStateChanged.Add([this](bool enabled) { OnMusicStateChanged(enabled); });
  }
}

void MusicState::OnDisable() {
  Audio::onMusicStateChanged.Remove(listener_);
  listener_ = 0;
}

void MusicState::OnDestroy() { OnDisable(); }

void MusicState::OnMusicStateChanged(bool enabled) {
  if (auto* source = src.Get()) source->SetMute(!enabled);
}

}  // namespace Nib
