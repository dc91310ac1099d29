#pragma once
// On an object with an audio source that plays music: when its scene starts it brings the
// music switch in line (Audio::LoadMusicState, which tells every enabled MusicState), and
// while enabled it mutes its source exactly when the music switch is applied as off.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class AudioSource;
}

namespace Nib {

class MusicState : public platform::Component {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnMusicStateChanged(bool enabled);
  const char* TypeName() const override { return "MusicState"; }

  // The object's own source, taken when the scene starts.
  platform::Handle<platform::AudioSource> src;

 private:
  int listener_ = 0;  // id in Audio::onMusicStateChanged; 0 when not listening
};

}  // namespace Nib
