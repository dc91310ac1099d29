#pragma once
// The note skins drawn larger than the others, in one table for every scene that shows arrows.
// An arrow of such a skin rests at `rest` and, when tapped or pressed, jumps to `bump` before it
// eases back; every other skin rests at 1 and has no bump of its own.
#include <array>
#include <optional>

namespace hymnal::NoteSkins {

struct LargeSkin {
  int skin;
  float rest;  // scale of an arrow at rest
  float bump;  // scale a tapped or pressed arrow jumps to
};

inline constexpr std::array<LargeSkin, 7> LARGE_SKINS = {{
    {4, 1.4f, 1.6f},
    {12, 1.4f, 1.6f},
    {13, 1.4f, 1.6f},
    {21, 1.4f, 1.6f},
    {20, 1.3f, 1.5f},
    {24, 1.3f, 1.5f},
    {11, 1.6f, 1.8f},
}};

constexpr const LargeSkin* FindLarge(int skin) {
  for (const LargeSkin& s : LARGE_SKINS)
    if (s.skin == skin) return &s;
  return nullptr;
}

// Rest scale of an arrow of this skin; 1 for a skin not in the table.
constexpr float RestScale(int skin) {
  const LargeSkin* s = FindLarge(skin);
  return s ? s->rest : 1.0f;
}

// Bump scale of this skin; none for a skin not in the table.
constexpr std::optional<float> BumpScale(int skin) {
  const LargeSkin* s = FindLarge(skin);
  return s ? std::optional<float>(s->bump) : std::nullopt;
}

}  // namespace hymnal::NoteSkins
