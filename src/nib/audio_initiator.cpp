/*
 * Starts the audio manager from a scene component, once the base class's Awake has run.
 */
#include "nib/audio_initiator.h"

#include "nib/audio.h"

namespace Nib {

void AudioInitiator::Awake() {
  ManagerSingleton<AudioInitiator>::Awake();
  Audio::Init();
}

}  // namespace Nib
