// The Play scene's back key and its pause when the game is not in front, on the fixture chart
// "rows.json" (Dad rows at 1.0-2.8 s and 3.0-4.0 s).
#include "play_test_support.h"

#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace hymnal::test {
namespace {

using platform::Key;

TEST_F(PlaySceneTest, EscapeClosesTheTopPopupFirstThenGoesBack) {
  Start();
  platform::GameObject* popup = Find("Canvas/completeSectionPopup");
  ASSERT_NE(popup, nullptr);
  popup->SetActive(true);
  h->Frames(1);
  h->Tap(Key::Escape);
  EXPECT_FALSE(popup->activeSelf());
  h->Seconds(1.0);
  EXPECT_EQ(h->engine().activeSceneName(), "PlayScene");
  h->Tap(Key::Escape);
  h->Seconds(1.0);
  EXPECT_EQ(h->engine().activeSceneName(), "SelectMod");
  EXPECT_EQ(Events("test_song_end_" + FIXTURE_MOD), 1);
}

TEST_F(PlaySceneTest, FocusLossStopsAutoPlayAndItsMusic) {
  Start();
  PlaySceneController& c = C();
  h->Tap(Key::Space);
  ASSERT_TRUE(c.autoPlay);
  ASSERT_TRUE(c.voice->isPlaying());
  h->engine().InjectEvent({platform::InputEventType::Pause});
  h->Frames(1);
  EXPECT_FALSE(c.autoPlay);
  EXPECT_FALSE(c.voice->isPlaying());
  EXPECT_FALSE(c.inst->isPlaying());
  EXPECT_TRUE(Shown("Canvas/test2/btnAutoPlay"));
  const double at = c.voice->time();
  h->Seconds(3.0);
  h->engine().InjectEvent({platform::InputEventType::Resume});
  h->Seconds(1.0);
  EXPECT_FALSE(c.autoPlay);  // the player starts it again
  EXPECT_EQ(c.voice->time(), at);
}

}  // namespace
}  // namespace hymnal::test
