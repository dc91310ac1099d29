/*
 * Plays the tap feedback in two parts: the flash on the arrow's first child starts at once, while
 * the click state waits for the bump tween to end, whose callback then starts the settling tween.
 */
#include "shell/tapped_arrow.h"

#include "charts/note_skins.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/util/random.h"

#include <optional>
#include <string>

namespace hymnal::TappedArrow {

void Show(platform::Animator* arrow, int noteSkin, int effect, int lane) {
  if (!arrow) return;
  if (arrow->transform()->childCount() > 0) {
    platform::GameObject* flash = arrow->transform()->GetChild(0)->gameObject();
    flash->SetActive(true);
    flash->transform()->SetLocalEulerAngles({0.0f, 0.0f, platform::Random::Range(0.0f, 360.0f)});
    if (auto* animator = flash->GetComponent<platform::Animator>())
      animator->Play("effect" + std::to_string(effect) + " " + std::to_string(lane));
  }

  platform::Transform* t = arrow->transform();
  // A quick second tap drops the scale tween still running here, so two do not fight over the
  // scale.
  platform::Tween::Kill(t);
  // The callback runs later, so it holds a handle and stops if the arrow is gone by then.
  platform::Handle<platform::Animator> target(arrow);
  platform::Tween::Scale(t, BUMP_SCALE, TWEEN_SECONDS).OnComplete([target, noteSkin, lane] {
    platform::Animator* a = target.Get();
    if (!a) return;
    a->Play("Note" + std::to_string(noteSkin) + " " + std::to_string(lane) + " click");
    if (std::optional<float> bump = NoteSkins::BumpScale(noteSkin)) a->transform()->SetLocalScale(*bump);
    platform::Tween::Scale(a->transform(), NoteSkins::RestScale(noteSkin), TWEEN_SECONDS);
  });
}

}  // namespace hymnal::TappedArrow
