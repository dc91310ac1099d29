#pragma once
// The row of arrows the section player and the section capture show: where each arrow of a row
// stands, the row put on screen in a note skin, and what a tapped arrow shows (its hit effect
// child flashes at a random turn; the arrow bumps up, plays its skin's click state and settles
// back to the skin's rest scale).
#include "charts/note.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {
class Animator;
}

namespace hymnal::ArrowRow {

// Up to PER_LINE arrows on one centred line, longer rows on two (the first line full).
inline constexpr int PER_LINE = 8;
inline constexpr float PITCH = 130.0f;         // canvas pixels between arrow centres
inline constexpr float LINE_SPACING = 150.0f;  // canvas pixels between the two lines
inline constexpr float BUMP_SCALE = 1.2f;
inline constexpr float TWEEN_SECONDS = 0.1f;  // the bump up, then the settle

// Where arrow i of a row of `count` stands, in canvas pixels from the row's centre.
glm::vec2 Place(int i, int count);
// Shows the first arrows of `arrows`, one per note of `row` (as many as there are arrows), at
// rest in `noteSkin`, each in its note's lane.
void Show(const std::vector<platform::Animator*>& arrows, const Section& row, int noteSkin);
void ShowTapped(platform::Animator* arrow, int noteSkin, int effect, int lane);

}  // namespace hymnal::ArrowRow
