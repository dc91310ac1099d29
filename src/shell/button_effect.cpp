/*
 * Adds a click listener to the object's Button that runs a two-step scale tween. Awake and Start
 * both try to bind, and bound_ keeps a second listener from being added.
 */
#include "shell/button_effect.h"

#include "platform/animation/tween.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace hymnal {

void ButtonEffect::Awake() { Bind(); }
void ButtonEffect::Start() { Bind(); }

void ButtonEffect::Bind() {
  if (bound_) return;
  auto* button = gameObject()->GetComponent<platform::Button>();
  if (!button) return;
  // A handle instead of this: the listener does nothing once the component is gone.
  platform::Handle<ButtonEffect> self(this);
  button->AddListener([self] {
    if (ButtonEffect* effect = self.Get()) effect->OnClick();
  });
  bound_ = true;
}

void ButtonEffect::OnClick() {
  platform::Handle<ButtonEffect> self(this);
  platform::Tween::Scale(transform(), PEAK_SCALE, HALF_SECONDS).OnComplete([self] {
    if (ButtonEffect* effect = self.Get()) platform::Tween::Scale(effect->transform(), 1.0f, HALF_SECONDS);
  });
}

}  // namespace hymnal
