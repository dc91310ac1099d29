#pragma once
// On an object with an audio source that plays sound effects: while enabled, mutes its source
// exactly when the sound switch is applied as off.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class AudioSource;
}

namespace Nib {

class AudioState : public platform::Component {
 public:
  // Mutes the source at once when the sound switch is off.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnSoundStateChanged(bool enabled);
  const char* TypeName() const override { return "AudioState"; }

 private:
  // The object's own source, found on first use.
  platform::AudioSource* src();

  platform::Handle<platform::AudioSource> _src;
  int listener_ = 0;  // id in Audio::onSoundStateChanged; 0 when not listening
};

}  // namespace Nib
