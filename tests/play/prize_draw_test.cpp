// The section reward's prize draw over ownership sets and the shared generator.
#include "play/prize_draw.h"
#include "platform/util/random.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace hymnal::test {
namespace {

using namespace PrizeDraw;
using Skin = std::pair<int, int>;  // kind, index

constexpr int FIRST_MOD = 0, LAST_MOD = 12;
// These are counts, not last indexes: the highest skins are 6, 43 and 34, and the tests below ask
// for 6 and 34 to cover the list ends.
constexpr SkinCounts COUNTS{.backgrounds = 7, .noteSkins = 44, .hitEffects = 35};

// Every mod and skin owned except the ones named.
Available Unowned(const std::set<int>& songs, const std::set<Skin>& skins) {
  // FindAvailable asks whether an item is owned, so both answers are inverted: an item absent from
  // the set counts as owned.
  return FindAvailable(
      FIRST_MOD, LAST_MOD, COUNTS, [&songs](int mod) { return songs.count(mod) == 0; },
      [&skins](int kind, int skin) {
        return skins.count({kind, skin}) == 0;
      });
}

// Takes the lists by value because Draw removes the skins it hands out. Seeding right before the
// draw lets a failing seed be repeated alone, whatever ran before it.
Prizes DrawWithSeed(Available available, uint32_t seed) {
  platform::Random::Seed(seed);
  return Draw(available, SharedRandom());
}

TEST(PrizeDrawTest, KindBoundaries) {
  // Each range includes its lower bound: 1.0 is already a note skin and 7.0 a hit effect, and the
  // top value 10.0 still has a kind. Over 0 to 10 the kinds therefore weigh 1, 6 and 3.
  const struct {
    float x;
    int kind;
  } cases[] = {{0.0f, BACKGROUND},  {0.999f, BACKGROUND}, {1.0f, NOTE_SKIN},
               {6.999f, NOTE_SKIN}, {7.0f, HIT_EFFECT},   {10.0f, HIT_EFFECT}};
  for (const auto& c : cases) EXPECT_EQ(KindOf(c.x), c.kind) << c.x;
}

TEST(PrizeDrawTest, AvailableListsFollowTheOwnedKeysInAscendingOrder) {
  const Available a = Unowned({12, 0, 5}, {{BACKGROUND, 6}, {HIT_EFFECT, 34}, {HIT_EFFECT, 2}});
  EXPECT_EQ(a.songs, (std::vector<int>{0, 5, 12}));
  EXPECT_EQ(a.skins[BACKGROUND], (std::vector<int>{6}));
  EXPECT_TRUE(a.skins[NOTE_SKIN].empty());
  EXPECT_EQ(a.skins[HIT_EFFECT], (std::vector<int>{2, 34}));
  // Mods outside the offered range are never songs to win.
  EXPECT_TRUE(FindAvailable(
                  3, 4, {}, [](int mod) { return mod == 3; }, [](int, int) { return true; })
                  .songs == std::vector<int>{4});
}

// Outcomes that hold whatever the generator gives: many seeds each.
TEST(PrizeDrawTest, WhatEveryDrawGives) {
  // When a song is left, the first prize is a song. A second prize needs at least two skins left
  // after the first: three skins leave two, and a song leaves its two skins untouched, but two
  // skins leave one and give no second prize.
  const struct {
    const char* name;
    std::set<int> songs;
    std::set<Skin> skins;
    std::set<Prize> firsts;  // the first prize is one of these
    bool second;             // a second prize, a skin of those left and not the first
  } cases[] = {
      {"all owned", {}, {}, {Prize{}}, false},
      {"only note skin 5", {}, {{NOTE_SKIN, 5}}, {Prize{NOTE_SKIN, 5}}, false},
      {"two skins left",
       {},
       {{BACKGROUND, 6}, {HIT_EFFECT, 9}},
       {Prize{BACKGROUND, 6}, Prize{HIT_EFFECT, 9}},
       false},
      {"three skins left",
       {},
       {{BACKGROUND, 2}, {NOTE_SKIN, 7}, {HIT_EFFECT, 3}},
       {Prize{BACKGROUND, 2}, Prize{NOTE_SKIN, 7}, Prize{HIT_EFFECT, 3}},
       true},
      {"a song and one skin", {4}, {{NOTE_SKIN, 1}}, {Prize{SONG, 4}}, false},
      {"songs and two skins", {4, 9}, {{NOTE_SKIN, 1}, {BACKGROUND, 0}}, {Prize{SONG, 4}, Prize{SONG, 9}}, true},
      {"a song and no skin", {12}, {}, {Prize{SONG, 12}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      const Prizes p = DrawWithSeed(Unowned(c.songs, c.skins), seed);
      ASSERT_EQ(c.firsts.count(p.first), 1u) << "seed " << seed << ": " << p.first.type << "/" << p.first.id;
      if (!c.second) {
        // A default Prize stands for no prize.
        ASSERT_EQ(p.second, Prize{}) << "seed " << seed;
        continue;
      }
      ASSERT_NE(p.second.type, SONG);
      ASSERT_EQ(c.skins.count({p.second.type, p.second.id}), 1u) << "seed " << seed;
      ASSERT_NE(p.second, p.first);
    }
  }
}

TEST(PrizeDrawTest, DrawnKindsAreRedrawnUntilOneHasSkinsLeft) {
  // Background 10 %, note skin 60 % (always redrawn here), hit effect 30 %: 10 / 40 and 30 / 40.
  constexpr int DRAWS = 20000;
  int backgrounds = 0;
  for (uint32_t seed = 1; seed <= DRAWS; ++seed) {
    const Prizes p = DrawWithSeed(Unowned({}, {{BACKGROUND, 6}, {HIT_EFFECT, 9}}), seed);
    if (p.first == Prize{BACKGROUND, 6}) ++backgrounds;
  }
  // About 5000 of the 20000 draws should be backgrounds; the tolerance accepts 4600 to 5400.
  EXPECT_NEAR(100.0 * backgrounds / DRAWS, 25.0, 2.0);
}

TEST(PrizeDrawTest, TheDrawnSkinLeavesTheAvailableLists) {
  Available a = Unowned({}, {{NOTE_SKIN, 3}, {NOTE_SKIN, 8}, {NOTE_SKIN, 20}});
  platform::Random::Seed(7);
  // The lists are kept in a local here so that the removal by Draw can be seen. Three skins are
  // the fewest that give two skin prizes, and all are of one kind, so the ids alone identify them.
  const Prizes p = Draw(a, SharedRandom());
  std::vector<int> expected{3, 8, 20};
  std::erase(expected, p.first.id);
  std::erase(expected, p.second.id);
  EXPECT_EQ(a.skins[NOTE_SKIN], expected);
}

}  // namespace
}  // namespace hymnal::test
