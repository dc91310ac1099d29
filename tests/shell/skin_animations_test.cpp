// The skin reader of the Play scene on animation sets nested far deeper than a set needs:
// within the JSON reader's depth limit the chosen states load, past it the set is refused by
// name; neither copies nor recurses down the nesting.
#include "shell/skin_animations.h"

#include "platform/harness/scene_harness.h"
#include "platform/log_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hymnal {
namespace {

namespace fs = std::filesystem;

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class SkinAnimationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "skin_sets_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  void WriteSet(const std::string& name, const std::string& states) {
    std::ofstream(dir / (name + ".anim.json")) << R"({"states":[)" + states + "]}";
  }
  fs::path dir;
};

TEST_F(SkinAnimationsTest, DeeplyNestedSetsNeitherCrashNorLoadTooMuch) {
  WriteSet("Within", R"({"name":"Note1 0","fps":8,"deep":)" + Nested(1000) + R"(,"frames":[)" + Nested(900) +
                         R"(]},{"name":"other","deep":)" + Nested(1000) + "}");
  WriteSet("Past", R"({"name":"Note1 0","deep":)" + Nested(200000) + "}");
  platform::HarnessOptions options;
  options.resourceDir = dir.string();
  platform::SceneHarness harness(options);
  platform::testing::LogCapture log;

  auto within = SkinAnimations::StatesOf("Within", {"Note1 0"});
  ASSERT_NE(within, nullptr);
  ASSERT_EQ(within->states.size(), 1u);
  EXPECT_EQ(within->states[0].name, "Note1 0");
  EXPECT_EQ(within->states[0].fps, 8.0f);
  EXPECT_EQ(within->states[0].frames.size(), 1u);  // a list where a sprite name belongs shows nothing
  EXPECT_EQ(within->defaultState, "Note1 0");

  EXPECT_EQ(SkinAnimations::StatesOf("Past", {"Note1 0"}), nullptr);
  EXPECT_EQ(log.Count({"Past: not an animation set"}), 1);
}

}  // namespace
}  // namespace hymnal
