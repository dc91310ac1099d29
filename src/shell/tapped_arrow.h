#pragma once
// What a tapped arrow of a row shows, in the section player and the section capture alike: its
// hit effect child flashes at a random turn, and the arrow bumps up, plays its skin's click
// state and settles back to the skin's rest scale.
namespace platform {
class Animator;
}

namespace hymnal::TappedArrow {

inline constexpr float BUMP_SCALE = 1.2f;
inline constexpr float TWEEN_SECONDS = 0.1f;  // the bump up, then the settle

void Show(platform::Animator* arrow, int noteSkin, int effect, int lane);

}  // namespace hymnal::TappedArrow
