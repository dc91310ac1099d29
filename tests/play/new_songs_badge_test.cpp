// The Play scene's back button leads to the mod selection and carries the badge of new mods.
#include "platform/signals/signal_hub.h"
#include "play/play_test_support.h"
#include "services/signals.h"

namespace hymnal::test {
namespace {

const std::string BADGE = "Canvas/btnBack/newSongNotiImg";

TEST_F(PlaySceneTest, BackButtonBadgeShowsWhileANewModWaits) {
  Prepare();
  GameConfig::listNewSongs = {3};
  Open();
  EXPECT_TRUE(Shown(BADGE));

  auto& changed = platform::SignalHub::Get<UpdateListNewItemSignal>();
  GameConfig::listNewSongs.clear();
  changed.Dispatch();
  EXPECT_FALSE(Shown(BADGE));
  GameConfig::listNewSongs = {5};
  changed.Dispatch();
  EXPECT_TRUE(Shown(BADGE));

  // The badge takes no taps: the button under it still leads to the mod selection.
  ASSERT_TRUE(h->Click(BADGE));
  EXPECT_EQ(Events("test_song_end_" + FIXTURE_MOD), 1);
  h->Seconds(1.0);
  EXPECT_EQ(h->engine().activeSceneName(), "SelectMod");
}

TEST_F(PlaySceneTest, BackButtonBadgeIsHiddenWithoutNewMods) {
  Start();
  ASSERT_NE(Find(BADGE), nullptr);
  EXPECT_FALSE(Shown(BADGE));
}

}  // namespace
}  // namespace hymnal::test
