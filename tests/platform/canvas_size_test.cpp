/*
 * Checks over a table of screen sizes that CanvasSizeFor keeps the width at 1080 and changes only
 * the height.
 */
#include "platform/core/canvas_size.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CanvasSize, TallerThanReferenceOnlyOnScreensTallerThanSixteenByNine) {
  struct Row {
    int width, height;
    float h;
  };
  // The expected height is 1080 * height / width, but at least 1920: 720x1600 gives 2400, while
  // 1536x2048 gives 1440 and is raised to 1920.
  for (Row r : {Row{1080, 1920, 1920.0f}, Row{1080, 2400, 2400.0f}, Row{720, 1600, 2400.0f},
                Row{1080, 2340, 2340.0f}, Row{1536, 2048, 1920.0f},  // 4:3 tablet
                Row{720, 1280, 1920.0f},                             // exactly 16:9 is not taller
                Row{1920, 1080, 1920.0f}, Row{0, 0, 1920.0f}, Row{-5, 100, 1920.0f}}) {
    const glm::vec2 size = CanvasSizeFor({r.width, r.height});
    EXPECT_FLOAT_EQ(size.x, 1080.0f) << r.width << "x" << r.height;
    EXPECT_FLOAT_EQ(size.y, r.h) << r.width << "x" << r.height;
  }
}

}  // namespace
}  // namespace platform
