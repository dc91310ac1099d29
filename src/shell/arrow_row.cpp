/*
 * Lays out a row of arrow objects and drives their animator states by name. Show resets each arrow
 * it uses and places it with Place; ShowTapped then plays the reaction to a hit as two chained
 * tweens on the arrow's scale. Both kill the arrow's running tweens before they touch the scale,
 * since an unfinished bump would otherwise compete with the new one.
 */
#include "shell/arrow_row.h"

#include "charts/note_skins.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/util/random.h"

#include <algorithm>
#include <optional>
#include <string>

namespace hymnal::ArrowRow {

// Each line is centred by itself. With 3 arrows the x values are -130, 0 and 130. With 10, the
// first eight start at x -455 and y 75, and the other two stand at x -65 and 65 and y -75.
glm::vec2 Place(int i, int count) {
  if (count <= PER_LINE) {
    const float left = -0.5f * static_cast<float>(count - 1) * PITCH;
    return {left + static_cast<float>(i) * PITCH, 0.0f};
  }
  const bool second = i >= PER_LINE;
  const int onLine = second ? count - PER_LINE : PER_LINE;
  const int at = second ? i - PER_LINE : i;
  const float left = -0.5f * static_cast<float>(onLine - 1) * PITCH;
  const float y = (second ? -0.5f : 0.5f) * LINE_SPACING;
  return {left + static_cast<float>(at) * PITCH, y};
}

void Show(const std::vector<platform::Animator*>& arrows, const Section& row, int noteSkin) {
  // Extra notes or extra arrows are ignored; arrows past the count are left as they are, not
  // hidden.
  const int count = static_cast<int>(std::min(row.size(), arrows.size()));
  for (int i = 0; i < count; ++i) {
    platform::Animator* arrow = arrows[static_cast<size_t>(i)];
    platform::Transform* t = arrow->transform();
    platform::Tween::Kill(t);
    t->SetLocalScale(1.0f);
    t->SetAnchoredPosition(Place(i, count));
    arrow->gameObject()->SetActive(true);
    // The remainder folds direct into a lane from 0 to 3, so a direct of 6 plays the state of lane
    // 2.
    arrow->Play("Note" + std::to_string(noteSkin) + " " + std::to_string(row[static_cast<size_t>(i)].direct % 4));
  }
}

void ShowTapped(platform::Animator* arrow, int noteSkin, int effect, int lane) {
  if (!arrow) return;
  if (arrow->transform()->childCount() > 0) {
    platform::GameObject* flash = arrow->transform()->GetChild(0)->gameObject();
    flash->SetActive(true);
    flash->transform()->SetLocalEulerAngles({0.0f, 0.0f, platform::Random::Range(0.0f, 360.0f)});
    if (auto* animator = flash->GetComponent<platform::Animator>())
      animator->Play("effect" + std::to_string(effect) + " " + std::to_string(lane));
  }

  platform::Transform* t = arrow->transform();
  platform::Tween::Kill(t);
  // The arrow may be destroyed before the tween ends, so the callback holds a handle and checks
  // it.
  platform::Handle<platform::Animator> target(arrow);
  platform::Tween::Scale(t, BUMP_SCALE, TWEEN_SECONDS).OnComplete([target, noteSkin, lane] {
    platform::Animator* a = target.Get();
    if (!a) return;
    a->Play("Note" + std::to_string(noteSkin) + " " + std::to_string(lane) + " click");
    // A skin with its own bump scale jumps to it here; the others settle from BUMP_SCALE.
    if (std::optional<float> bump = NoteSkins::BumpScale(noteSkin)) a->transform()->SetLocalScale(*bump);
    platform::Tween::Scale(a->transform(), NoteSkins::RestScale(noteSkin), TWEEN_SECONDS);
  });
}

}  // namespace hymnal::ArrowRow
