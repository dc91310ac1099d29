// Tokens earned in the Play scene are still there when the program starts again.
#include "play_test_support.h"

#include <stdlib.h>

namespace hymnal::test {
namespace {

namespace fs = std::filesystem;

const std::string COUNTER = "Canvas/tokenCounter/txtTokens";

class TokensKeptTest : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "hymnal-tokens-kept-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    data = pattern;
  }
  void TearDown() override {
    PlaySceneTest::TearDown();
    std::error_code ec;
    fs::remove_all(data, ec);
  }
  std::string data;
};

// Each way of earning in the scene, then a new engine on the same data folder: the launch
// seeding must read the earned balance, not the first-launch default. The top bar's counter
// shows the earning at once and the kept balance after the restart.
TEST_F(TokensKeptTest, EarnedTokensSurviveARestart) {
  struct Case {
    const char* name;
    std::function<void()> earn;
  } cases[] = {
      {"finishing the Dad side",
       [this] {
         SetStored(Mod("_unlockBf"), 1);
         SetStored(Mod("_unlockBgMusic"), 1);
         GameConfig::listPlayingDadSectionIdx[FIXTURE_MOD_ID] = 1;
         Open();
         PlayRow();
         h->Seconds(0.6);
         EXPECT_TRUE(Shown("Canvas/completeSectionPopup"));
       }},
      {"the music unlock reward",
       [this] {
         Open();
         ASSERT_TRUE(h->Click("Canvas/btnUnlockBgMusic"));
         h->Frames(2);
         EXPECT_TRUE(Shown("Canvas/popupUnlockBgMusic"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    fs::create_directories(data);
    Prepare("rows.json", FIXTURE_MOD_ID, data);
    ASSERT_EQ(GameConfig::GachaToken, StoredKeys::GACHA_TOKEN_DEFAULT);
    c.earn();
    ASSERT_EQ(GameConfig::GachaToken, StoredKeys::GACHA_TOKEN_DEFAULT + 2);
    const std::string earned = std::to_string(StoredKeys::GACHA_TOKEN_DEFAULT + 2);
    EXPECT_EQ(TextOf(COUNTER), earned);

    Prepare("rows.json", FIXTURE_MOD_ID, data);  // the program started again
    EXPECT_EQ(GameConfig::GachaToken, StoredKeys::GACHA_TOKEN_DEFAULT + 2);
    Open();
    EXPECT_EQ(TextOf(COUNTER), earned);
  }
}

}  // namespace
}  // namespace hymnal::test
