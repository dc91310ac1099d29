#pragma once
// The section reward's prize draw: up to two prizes from what the player does not own yet, a
// locked song first, otherwise skins of a kind drawn 10 % background, 60 % note skin, 30 % hit
// effect. Pure functions over ownership lookups and a random source.
#include <array>
#include <compare>
#include <functional>
#include <vector>

namespace hymnal::PrizeDraw {

// Reward type codes, shared with the slot machine.
inline constexpr int NO_PRIZE = -1;
inline constexpr int BACKGROUND = 0;
inline constexpr int NOTE_SKIN = 1;
inline constexpr int HIT_EFFECT = 2;
inline constexpr int SONG = 3;
inline constexpr int SKIN_KINDS = 3;

// Uniform draws: integers in [min, maxExclusive), reals in [min, max] both ends included.
struct RandomSource {
  std::function<int(int, int)> integer;
  std::function<float(float, float)> real;
};
// The game's shared generator (the one `--seed` fixes).
RandomSource SharedRandom();

// What is not owned yet, each list in ascending order; skins[kind] with kind a skin type code.
struct Available {
  std::vector<int> songs;
  std::array<std::vector<int>, SKIN_KINDS> skins;
};
struct SkinCounts {
  int backgrounds = 0, noteSkins = 0, hitEffects = 0;
};
// Songs are the mod ids firstMod..lastMod (inclusive) not owned, skins the indices 0..count-1
// of each kind not owned.
Available FindAvailable(int firstMod, int lastMod, const SkinCounts& counts,
                        const std::function<bool(int mod)>& songOwned,
                        const std::function<bool(int kind, int skin)>& skinOwned);

// The kind a draw x in [0, 10] stands for: below 1 background, below 7 note skin, else hit effect.
int KindOf(float x);
// Draws kinds until one with a skin left comes up; NO_PRIZE when no kind has one.
int DrawKind(const Available& available, const RandomSource& random);

struct Prize {
  int type = NO_PRIZE;
  int id = 0;
  auto operator<=>(const Prize&) const = default;
};
struct Prizes {
  Prize first, second;
};
// The two prizes; a drawn skin leaves `available`. Both NO_PRIZE when nothing is left; the
// second only when two skins or more are left after the first, and never a song.
Prizes Draw(Available& available, const RandomSource& random);

}  // namespace hymnal::PrizeDraw
