#pragma once
// The battle's colour of each lane (0 left, 1 down, 2 up, 3 right) as linear RGB 0..1: the
// receptor outlines, the hold glow and the receptor art drawn by the asset generator.
#include <array>

namespace hymnal::BattleLanes {

struct Rgb {
  float r, g, b;
};

inline constexpr std::array<Rgb, 4> LANE_COLOURS = {{
    {0.76f, 0.29f, 0.98f},
    {0.0f, 0.85f, 1.0f},
    {0.07f, 0.98f, 0.36f},
    {0.98f, 0.22f, 0.33f},
}};

// The receptors' animation set and template: "Note" + skin + " " + lane is the hollow outline,
// + " click" the lit receptor while the lane is pressed, for every note skin.
inline constexpr const char* RECEPTOR_TEMPLATE = "Prefabs/Skin/BattleReceptor";

}  // namespace hymnal::BattleLanes
