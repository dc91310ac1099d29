/*
 * Keeps the source's mute state in step with the sound switch, applied once at Start and then on
 * each change heard between OnEnable and OnDisable.
 */
#include "nib/audio_state.h"

#include "nib/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace Nib {

platform::AudioSource* AudioState::src() {
  if (!_src) _src = gameObject()->GetComponent<platform::AudioSource>();
  return _src.Get();
}

void AudioState::Start() { OnSoundStateChanged(Audio::Data::instance().enableSound); }

void AudioState::OnEnable() {
  // A second handler would overwrite the first one's id, which could then no longer be removed.
  if (listener_ == 0) {
    listener_ = Audio::onSoundStateChanged.Add([this](bool enabled) { OnSoundStateChanged(enabled); });
  }
}

void AudioState::OnDisable() {
  Audio::onSoundStateChanged.Remove(listener_);
  listener_ = 0;
}

void AudioState::OnDestroy() { OnDisable(); }

void AudioState::OnSoundStateChanged(bool enabled) {
  if (auto* source = src()) source->SetMute(!enabled);
}

}  // namespace Nib
