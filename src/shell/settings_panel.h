#pragma once
// The settings panel, the same in every scene that opens it: music and sound switches (the
// audio manager's, written to its record at once), the master volume, the audio offset with
// its calibration, and fullscreen where there is a window to fill the screen with. Every change
// applies at once and is stored at once.
#include "platform/core/component.h"

namespace platform {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace platform

namespace hymnal {

class CalibrationView;

// The stored master volume (percent) given to the mixer; called at launch.
void ApplyStoredMasterVolume();

class SettingsPanel : public platform::Component {
 public:
  static constexpr int OFFSET_STEP_MS = 5;

  platform::Image* btnMusic = nullptr;  // green when on, grey when off
  platform::Image* btnSound = nullptr;
  platform::Text* txtMusic = nullptr;
  platform::Text* txtSound = nullptr;
  platform::Text* txtVolume = nullptr;
  platform::Text* txtOffset = nullptr;
  platform::Slider* sldVolume = nullptr;
  CalibrationView* calibration = nullptr;

  void ToggleMusic();
  void ToggleSound();
  void SetVolume(int percent);
  void SetOffset(int ms);  // held to the stored offset's range
  void Calibrate();
  // Shows the stored state.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "SettingsPanel"; }
};

// The panel as a hidden popup under a canvas; SetActive(true) on the root opens it.
platform::GameObject* BuildSettingsPanel(platform::Transform* parent);

}  // namespace hymnal
