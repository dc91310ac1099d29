/*
 * Turns a pointer press into calls of the onClick listeners, skipping empty ones. The handle back
 * doubles as the lock against repeated presses, which is why Release has to clear it at its end.
 */
#include "prizes/claw_crane_button.h"

#include "platform/animation/animator.h"
#include "platform/util/assert.h"

namespace hymnal::PrizeBooth {

void ClawCraneButton::Awake() { HYMNAL_ASSERT_REFS(TypeName(), HYMNAL_REF(animator)); }

void ClawCraneButton::OnPointerDown(const platform::PointerEvent&) { Press(); }

void ClawCraneButton::Press() {
  if (back.IsRunning()) return;
  animator->SetTrigger("Pressed");
  const auto listeners = onClick;  // a listener may change the list
  for (const auto& fn : listeners)
    if (fn) fn();
  back = StartRoutine(Release());
}

platform::Routine ClawCraneButton::Release() {
  co_await platform::NextFrame();
  animator->SetTrigger("Normal");
  back = {};
}

}  // namespace hymnal::PrizeBooth
