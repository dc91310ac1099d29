// The section capture on the fixture chart "sections.json":
//   Dad section 1: 1.0 s lane 0 (0.3 s), 1.5 s lane 1 (0.3 s), 2.0 s lane 3 (0.2 s)
//   Dad section 2: 3.0 s lane 2 (0.3 s), 3.5 s lane 0 (0.3 s)
#include "capture_test_support.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace hymnal::test {
namespace {

using platform::Key;

class VideoCapTest : public CaptureTest {
 protected:
  void Start() { Open("VideoCap", FIXTURE_MOD_ID, "sections.json"); }
  void Lane(int lane) {
    static const Key KEYS[4] = {Key::A, Key::S, Key::W, Key::D};
    h->Tap(KEYS[lane]);
  }
};

TEST_F(VideoCapTest, AModKeyHoldingTheFlatHymnUsesItsKeyForChartAndBothTracks) {
  Open("VideoCap", 8);  // "hollow hymn 2D blue"
  VideoCap& c = Cap();
  EXPECT_EQ(c.songName, "hollow hymn 2D");
  EXPECT_FALSE(c.currentCharaterNotes.empty());
  ASSERT_NE(c.voice->clip(), nullptr);
  EXPECT_EQ(c.voice->clip()->name(), "hollow hymn 2D");
  ASSERT_NE(c.inst->clip(), nullptr);
  EXPECT_EQ(c.inst->clip()->name(), "hollow hymn 2D bg");
  EXPECT_FLOAT_EQ(c.inst->volume(), 0.0f);  // muted at entry
  ASSERT_NE(c.charAnim, nullptr);
}

TEST_F(VideoCapTest, ARightLaneTapSingsItsSliceAndTheLastNoteMovesOnAfterHalfASecond) {
  Start();
  VideoCap& c = Cap();
  ASSERT_EQ(c.currentListNotes.size(), 3u);
  Lane(2);  // not the due lane: nothing
  EXPECT_FALSE(c.voice->isPlaying());
  EXPECT_EQ(c.currentNoteIdx, 0);

  Lane(0);
  EXPECT_TRUE(c.voice->isPlaying());
  EXPECT_NEAR(c.voice->time(), 1.0, 0.1);  // a tap lasts two frames
  EXPECT_FLOAT_EQ(c.timePauseMusic, 1.3f);
  EXPECT_EQ(c.charAnim->currentState(), "0");
  h->Seconds(0.5);
  // Paused by the mixer on the slice's last sample, not at the frame after it.
  EXPECT_FALSE(c.voice->isPlaying());
  EXPECT_NEAR(c.voice->time(), 1.3, 1.0 / 48000 + 1e-6);
  EXPECT_EQ(c.charAnim->currentState(), "idle");

  Lane(1);
  h->Seconds(0.4);
  Lane(3);  // the last note, 0.2 s long: the next section waits 0.5 s
  EXPECT_EQ(c.currentSection, 1);
  h->Seconds(0.4);
  EXPECT_EQ(c.currentListNotes.size(), 3u);
  h->Seconds(0.2);
  EXPECT_EQ(c.currentListNotes.size(), 2u);
  EXPECT_EQ(c.currentNoteIdx, 0);
  EXPECT_EQ(c.listNoteNeedClick[0]->currentState(), "Note" + std::to_string(c.noteIdx) + " 2");
  EXPECT_FALSE(c.listNoteNeedClick[2]->gameObject()->activeSelf());
}

TEST_F(VideoCapTest, AnOutOfTurnTapSingsThatNoteFiresTheFailurePatternAndRestartsTheSection) {
  Start();
  VideoCap& c = Cap();
  Lane(0);
  h->Seconds(0.4);
  ASSERT_EQ(c.currentNoteIdx, 1);
  c.NewOnNoteClick(2);  // the third button while the second note is due
  EXPECT_NEAR(c.voice->time(), 2.0, 0.1);
  EXPECT_FLOAT_EQ(c.timePauseMusic, 2.2f);
  EXPECT_EQ(platform::Haptics::Count(platform::HapticPattern::Failure), 1);
  EXPECT_EQ(platform::Haptics::Count(platform::HapticPattern::LightImpact), 0);
  EXPECT_EQ(c.currentNoteIdx, 1);
  h->Seconds(0.3);  // after the note's 0.2 s the same section shows from its start
  EXPECT_EQ(c.currentSection, 0);
  EXPECT_EQ(c.currentNoteIdx, 0);
}

TEST_F(VideoCapTest, AutoPlayPerformsEverySectionAndLoopsToTheFirstUntilSpace) {
  Start();
  VideoCap& c = Cap();
  h->Tap(Key::Space);
  EXPECT_TRUE(c.autoPlay);
  EXPECT_NEAR(c.voice->time(), 1.0, 0.1);  // a tap lasts two frames
  EXPECT_FLOAT_EQ(c.timePauseMusic, 2.2f);
  h->Seconds(0.6);
  EXPECT_EQ(c.currentNoteIdx, 2);  // the notes at 1.0 and 1.5 s have fired
  EXPECT_EQ(c.charAnim->currentState(), "1");
  h->Seconds(0.7);  // past 2.2 s: the second section plays from 3.0 s
  EXPECT_EQ(c.currentSection, 1);
  EXPECT_TRUE(c.autoPlay);
  EXPECT_GE(c.voice->time(), 3.0);
  EXPECT_FLOAT_EQ(c.timePauseMusic, 3.8f);
  h->Seconds(1.0);  // past 3.8 s: the first section again
  EXPECT_EQ(c.currentSection, 0);
  EXPECT_TRUE(c.autoPlay);
  EXPECT_LT(c.voice->time(), 2.2);

  h->Tap(Key::Space);
  EXPECT_FALSE(c.autoPlay);
  EXPECT_FALSE(c.voice->isPlaying());
  EXPECT_EQ(c.charAnim->currentState(), "idle");
}

TEST_F(VideoCapTest, MTogglesTheBackgroundTrackAndTwiceRestoresItsSilence) {
  Start();
  VideoCap& c = Cap();
  EXPECT_FLOAT_EQ(c.inst->volume(), 0.0f);
  h->Tap(Key::M);
  EXPECT_FLOAT_EQ(c.inst->volume(), 1.0f);
  h->Tap(Key::M);
  EXPECT_FLOAT_EQ(c.inst->volume(), 0.0f);
}

TEST_F(VideoCapTest, KReloadsTheSceneDirectlyOnThePreviousMod) {
  Start();
  Cap().unlock = false;  // a mark the fresh scene does not carry
  h->Tap(Key::K);
  h->Frames(3);
  EXPECT_EQ(GameConfig::SelectingModId, FIXTURE_MOD_ID - 1);
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "VideoCap");
  EXPECT_TRUE(Cap().unlock);
  EXPECT_EQ(Cap().songName, GameConfig::ChartKey(GameConfig::listSong[FIXTURE_MOD_ID - 1]));
}

}  // namespace
}  // namespace hymnal::test
