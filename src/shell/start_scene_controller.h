#pragma once
// The start-up scene's controller: runs the launch steps, animates the "Loading" caption and,
// after one second of game time, asks the scene switcher for the mod selection scene.
#include "platform/core/component.h"

#include <string>

namespace platform {
class Text;
}

namespace hymnal {

class StartSceneController : public platform::Component {
 public:
  static constexpr float CAPTION_STEP_SECONDS = 0.8f;  // a dot is added this often
  static constexpr float OPEN_DELAY_SECONDS = 1.0f;    // game time before the switch
  static inline const std::string FIRST_SCENE = "SelectMod";

  platform::Text* loading = nullptr;  // the caption; its own text is the first state
  float time = 0.0f;                  // seconds since the caption last changed

  void Start() override;
  void FixedUpdate() override;
  std::string DumpState() const override;
  const char* TypeName() const override { return "StartSceneController"; }

 private:
  platform::Routine OpenFirstScene();
};

}  // namespace hymnal
