#pragma once
// Placed in the first scene: registers itself as the one initiator kept across scene loads
// (a second one, in a later scene, destroys its own object) and initialises the audio
// manager once.
#include "nib/manager_singleton.h"

namespace Nib {

class AudioInitiator : public ManagerSingleton<AudioInitiator> {
 public:
  void Awake() override;
  const char* TypeName() const override { return "AudioInitiator"; }
};

}  // namespace Nib
