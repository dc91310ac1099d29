// The lane keys through the headless harness: each lane answers both of its keys and no other.
#include "platform/harness/scene_harness.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Asks about one lane beyond each end as well, so a lane outside the range that answers shows up
// in the text as "-1" or as LANE_COUNT. A key that sets off two lanes gives two digits and fails
// the comparison too.
std::string LanesWhere(bool (*read)(int)) {
  std::string lanes;
  for (int lane = -1; lane <= LANE_COUNT; ++lane)
    if (read(lane)) lanes += std::to_string(lane);
  return lanes;
}

TEST(InputLanes, EachLaneAnswersItsLetterAndItsArrow) {
  SceneHarness h;
  const struct {
    Key key;
    const char* lane;
  } cases[] = {{Key::A, "0"}, {Key::Left, "0"}, {Key::S, "1"}, {Key::Down, "1"},
               {Key::W, "2"}, {Key::Up, "2"},   {Key::D, "3"}, {Key::Right, "3"}};
  // One harness serves all eight keys, so each must be released before the next, or its lane could
  // show in the next key's result.
  for (const auto& c : cases) {
    h.KeyDown(c.key);
    EXPECT_EQ(LanesWhere(Input::GetLaneDown), c.lane) << KeyName(c.key);
    EXPECT_EQ(LanesWhere(Input::GetLaneUp), "") << KeyName(c.key);
    h.KeyUp(c.key);
    EXPECT_EQ(LanesWhere(Input::GetLaneUp), c.lane) << KeyName(c.key);
    EXPECT_EQ(LanesWhere(Input::GetLaneDown), "") << KeyName(c.key);
  }
  // Guards against a key without a lane falling through to one, such as lane 0.
  h.KeyDown(Key::Space);
  EXPECT_EQ(LanesWhere(Input::GetLaneDown), "");
}

}  // namespace
}  // namespace platform
