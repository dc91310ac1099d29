// What the Play scene holds of its pictures, and that decoding them on workers never shows in
// its frames.
#include "play_test_support.h"

#include "platform/resources/resources.h"

#include <fstream>
#include <sstream>

namespace hymnal::test {
namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST_F(PlaySceneTest, FramesDoNotDependOnTheDecodersAndVisitsShareThePictures) {
  const std::string shots =
      (std::filesystem::temp_directory_path() / ("hymnal_play_pictures_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(shots);
  std::string frames[2];
  for (int run = 0; run < 2; ++run) {
    Start();
    const std::string shot = shots + "/run" + std::to_string(run) + ".png";
    ASSERT_TRUE(h->Screenshot(shot));
    frames[run] = Bytes(shot);

    platform::Resources& resources = h->engine().resources();
    size_t figures = 0;
    for (const platform::PictureCache::Entry& e : resources.pictures().Entries()) {
      // The layers above the background's bottom one are laid into it, not held.
      EXPECT_EQ(e.path.find("_far"), std::string::npos) << e.path;
      EXPECT_EQ(e.path.find("_front"), std::string::npos) << e.path;
      // A figure holds its played poses, well under its whole 1908 x 3092 sheet.
      if (e.path.find("Characters/Sheets/") != std::string::npos) {
        ++figures;
        EXPECT_LT(e.bytes, size_t{1908} * 3092 * 4 / 2) << e.path;
      }
    }
    EXPECT_EQ(figures, 2u);  // Dad and Bf

    // Back in the scene after leaving it: nothing is decoded again.
    const int64_t decodes = resources.pictures().decodes();
    h->Open("PlayScene");
    resources.UnloadUnused();
    h->Seconds(0.6);
    EXPECT_EQ(resources.pictures().decodes(), decodes);
  }
  EXPECT_FALSE(frames[0].empty());
  EXPECT_EQ(frames[0], frames[1]);
  std::filesystem::remove_all(shots);
}

}  // namespace
}  // namespace hymnal::test
