#pragma once
// A click bounce for a button: every click grows the object to 1.2 over 0.15 s and brings it
// back to 1 over 0.15 s. A click during the bounce starts new tweens over the running ones.
#include "platform/core/component.h"

namespace hymnal {

class ButtonEffect : public platform::Component {
 public:
  static constexpr float PEAK_SCALE = 1.2f;
  static constexpr float HALF_SECONDS = 0.15f;  // each way

  // Starts the bounce; the Button of the object calls it on every click.
  void OnClick();

  // Binds to the Button of the object (then, or at Start if the Button comes later).
  void Awake() override;
  void Start() override;
  const char* TypeName() const override { return "ButtonEffect"; }

 private:
  void Bind();
  bool bound_ = false;
};

}  // namespace hymnal
