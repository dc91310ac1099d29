/*
 * Checks the resting size and the bump size of a note for a table of skin numbers.
 */
#include "charts/note_skins.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

TEST(NoteSkins, LargeSkinsRestAndBump) {
  struct Case {
    int skin;
    float rest;
    std::optional<float> bump;
  };
  // A skin that does not bump expects nullopt, not a copy of its rest scale; 43 and -1 get the
  // same plain 1.0.
  for (const Case& c : {Case{0, 1.0f, std::nullopt}, Case{4, 1.4f, 1.6f}, Case{12, 1.4f, 1.6f},
                        Case{13, 1.4f, 1.6f}, Case{21, 1.4f, 1.6f}, Case{20, 1.3f, 1.5f}, Case{24, 1.3f, 1.5f},
                        Case{11, 1.6f, 1.8f}, Case{10, 1.0f, std::nullopt}, Case{25, 1.0f, std::nullopt},
                        Case{43, 1.0f, std::nullopt}, Case{-1, 1.0f, std::nullopt}}) {
    EXPECT_FLOAT_EQ(NoteSkins::RestScale(c.skin), c.rest) << "skin " << c.skin;
    EXPECT_EQ(NoteSkins::BumpScale(c.skin), c.bump) << "skin " << c.skin;
  }
}

}  // namespace
}  // namespace hymnal
