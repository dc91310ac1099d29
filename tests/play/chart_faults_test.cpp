// Charts the scene cannot play: one that fails to read shows a message and a way back; one
// without notes opens with nothing to do and no division by zero.
#include "play_test_support.h"

#include "platform/input/input.h"
#include "shell/scene_loader.h"

namespace hymnal::test {
namespace {

using platform::Key;

TEST_F(PlaySceneTest, AChartThatFailsToReadShowsAMessageWithABackButton) {
  Prepare("zero_tempo.json");
  SceneLoader::instance()->LoadScene("PlayScene");  // as the mod selection opens it
  h->Seconds(1.2);
  ASSERT_EQ(h->engine().activeSceneName(), "PlayScene");
  PlaySceneController& c = C();
  EXPECT_TRUE(c.chartFailed);
  EXPECT_TRUE(Shown("Canvas/chartErrorPanel"));
  EXPECT_NE(TextOf("Canvas/chartErrorPanel/txtChartError").find("tempo"), std::string::npos);
  EXPECT_FALSE(SceneLoader::instance()->isLoading);  // the overlay is down: the message shows
  for (const char* hidden : {"Canvas/test2", "Canvas/btnBattle", "Canvas/btnBgMusic", "Canvas/test1Toggle"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  // Nothing else runs: no figures, no background, no tracks, no start event.
  EXPECT_EQ(c.charHolder->childCount(), 0);
  EXPECT_EQ(c.bgHolder1->childCount(), 0);
  EXPECT_EQ(c.voice->clip(), nullptr);
  EXPECT_EQ(Events("test_song_start_" + FIXTURE_MOD), 0);
  h->Tap(Key::Space);
  Lane(0);
  EXPECT_FALSE(c.autoPlay);
  EXPECT_EQ(c.charHolder->childCount(), 0);

  ASSERT_TRUE(h->Click("Canvas/chartErrorPanel/btnBack"));
  h->Seconds(1.0);
  EXPECT_EQ(h->engine().activeSceneName(), "SelectMod");
}

TEST_F(PlaySceneTest, AChartWithoutNotesShowsNoProgressAndPaysNothing) {
  Start("no_notes.json");
  PlaySceneController& c = C();
  EXPECT_FALSE(c.chartFailed);
  EXPECT_EQ(TextOf("Canvas/txtProgressBgMusic"), "0.00%");
  EXPECT_EQ(TextOf("Canvas/test2/txtSection"), "No notes in this chart");
  EXPECT_FALSE(Shown("Canvas/test2/txtRowCaption"));
  EXPECT_FALSE(Shown("Canvas/test2/row/note0"));
  const int tokens = GameConfig::GachaToken;

  h->Tap(Key::Space);  // auto-play has nothing to perform
  EXPECT_FALSE(c.autoPlay);
  Lane(0);
  ASSERT_TRUE(h->Click("Canvas/test2/btnReset"));
  h->Seconds(1.0);
  EXPECT_FALSE(Shown("Canvas/completeSectionPopup"));
  EXPECT_FALSE(Shown("Canvas/popupUnlockBgMusic"));
  EXPECT_EQ(GameConfig::GachaToken, tokens);
  EXPECT_EQ(Stored(Mod("_unlockBgMusic")), 0);
  EXPECT_EQ(TextOf("Canvas/txtProgressBgMusic"), "0.00%");
}

}  // namespace
}  // namespace hymnal::test
