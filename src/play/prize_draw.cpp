/*
 * Gathers what the player lacks and draws prizes from it. FindAvailable fills an Available; Draw
 * then takes a song or, with none left, a skin through DrawSkin and DrawKind. A drawn skin is
 * erased from the caller's lists, so the second draw cannot repeat it.
 */
#include "play/prize_draw.h"

#include "platform/util/random.h"

namespace hymnal::PrizeDraw {
namespace {

constexpr float KIND_DRAW_MAX = 10.0f;
constexpr float BACKGROUND_BELOW = 1.0f;
constexpr float NOTE_SKIN_BELOW = 7.0f;

int SkinsLeft(const Available& available) {
  int n = 0;
  for (const std::vector<int>& kind : available.skins) n += static_cast<int>(kind.size());
  return n;
}

// The list must not be empty: its size is the exclusive upper bound, so size 0 leaves no valid
// index.
int Pick(const std::vector<int>& list, const RandomSource& random) {
  return list[static_cast<size_t>(random.integer(0, static_cast<int>(list.size())))];
}

Prize DrawSkin(Available& available, const RandomSource& random) {
  const int kind = DrawKind(available, random);
  if (kind == NO_PRIZE) return {};
  std::vector<int>& list = available.skins[static_cast<size_t>(kind)];
  const auto at = list.begin() + random.integer(0, static_cast<int>(list.size()));
  const Prize prize{kind, *at};
  list.erase(at);
  return prize;
}

}  // namespace

RandomSource SharedRandom() {
  return {[](int min, int maxExclusive) { return platform::Random::Range(min, maxExclusive); },
          [](float min, float max) { return platform::Random::Range(min, max); }};
}

Available FindAvailable(int firstMod, int lastMod, const SkinCounts& counts,
                        const std::function<bool(int mod)>& songOwned,
                        const std::function<bool(int kind, int skin)>& skinOwned) {
  Available available;
  for (int mod = firstMod; mod <= lastMod; ++mod)
    if (!songOwned(mod)) available.songs.push_back(mod);
  // Ordered by kind code, since the index below serves as the kind.
  const int perKind[SKIN_KINDS] = {counts.backgrounds, counts.noteSkins, counts.hitEffects};
  for (int kind = 0; kind < SKIN_KINDS; ++kind)
    for (int skin = 0; skin < perKind[kind]; ++skin)
      if (!skinOwned(kind, skin)) available.skins[static_cast<size_t>(kind)].push_back(skin);
  return available;
}

int KindOf(float x) {
  if (x < BACKGROUND_BELOW) return BACKGROUND;
  if (x < NOTE_SKIN_BELOW) return NOTE_SKIN;
  return HIT_EFFECT;
}

int DrawKind(const Available& available, const RandomSource& random) {
  if (SkinsLeft(available) == 0) return NO_PRIZE;
  // An empty kind is drawn again, so its share passes to the others in proportion: without note
  // skins, background and hit effect come up 25 % and 75 %. The check above guarantees that the
  // loop can end.
  for (;;) {
    const int kind = KindOf(random.real(0.0f, KIND_DRAW_MAX));
    if (!available.skins[static_cast<size_t>(kind)].empty()) return kind;
  }
}

Prizes Draw(Available& available, const RandomSource& random) {
  Prizes prizes;
  if (!available.songs.empty())
    prizes.first = {SONG, Pick(available.songs, random)};
  else
    prizes.first = DrawSkin(available, random);
  if (prizes.first.type == NO_PRIZE) return prizes;
  // A skin drawn first has already left the count: with no songs, three skins give a second prize,
  // two do not.
  if (SkinsLeft(available) >= 2) prizes.second = DrawSkin(available, random);
  return prizes;
}

}  // namespace hymnal::PrizeDraw
