// The crowd capture, on the build's resources and on the fixture charts "sections.json" (first
// opponent note at 1.0 s, last at 3.5 s) and "early.json" (notes at 0.4, 0.9 and 1.4 s).
#include "capture_test_support.h"

#include "capture/capture_rules.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace hymnal::test {
namespace {

using platform::Key;

class VideoCapXXTest : public CaptureTest {
 protected:
  void OpenCrowd(int size, const std::string& fixture, int modId = FIXTURE_MOD_ID) {
    VideoCapXX::number = size;
    Open("VideoCapXX", modId, fixture);
  }
};

TEST_F(VideoCapXXTest, XWalksTheCrowdSizesBackToOneReloadingTheSceneEachTime) {
  OpenCrowd(1, "sections.json");
  for (int expected : {2, 5, 20, 100, 1}) {
    SCOPED_TRACE(expected);
    Crowd().autoPlay = true;  // a mark the reloaded scene does not carry
    h->Tap(Key::X);
    h->Frames(3);
    EXPECT_EQ(VideoCapXX::number, expected);
    EXPECT_FALSE(Crowd().autoPlay);
    EXPECT_EQ(Crowd().listAnim.size(), static_cast<size_t>(expected));
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "VideoCapXX");
  }
}

TEST_F(VideoCapXXTest, TheFirstFiveModsTakeChartTrackAndFiguresFromTheirOwnFolders) {
  struct Case {
    int mod;
    const char* folder;  // of the track file
  };
  for (Case c : {Case{4, "/Musics/"}, Case{5, "/Prefabs/Musics/"}}) {
    SCOPED_TRACE(c.mod);
    const std::string key = GameConfig::listSong[static_cast<size_t>(c.mod)];
    EXPECT_EQ(CaptureRules::CrowdChartPath(c.mod, key), (c.mod < 5 ? "Musics/" : "Prefabs/Data/") + key);
    OpenCrowd(2, "", c.mod);
    VideoCapXX& x = Crowd();
    ASSERT_TRUE(x.loaded);
    EXPECT_EQ(x.songName, key);
    ASSERT_NE(x.SourceOf(0)->clip(), nullptr);
    EXPECT_NE(x.SourceOf(0)->clip()->path().find(c.folder + key + "."), std::string::npos)
        << x.SourceOf(0)->clip()->path();
  }
}

TEST_F(VideoCapXXTest, FiguresComeFromCharactersForBoyfriendAndTheFirstFiveOpponents) {
  const std::string early = GameConfig::listChar[4], late = GameConfig::listChar[5];
  ASSERT_NE(early, late);
  EXPECT_EQ(CaptureRules::CrowdCharacterTemplate("Boyfriend"), "Characters/Boyfriend");
  EXPECT_EQ(CaptureRules::CrowdCharacterTemplate(early), "Characters/" + early);
  EXPECT_EQ(CaptureRules::CrowdCharacterTemplate(late), "Prefabs/Characters/" + late);
}

TEST_F(VideoCapXXTest, EachCopyStartsUpToASecondBeforeTheFirstNoteButNeverBeforeZero) {
  struct Case {
    const char* fixture;
    double t0, lead;
  };
  for (Case c : {Case{"sections.json", 1.0, 1.0}, Case{"early.json", 0.4, 0.4}}) {
    SCOPED_TRACE(c.fixture);
    OpenCrowd(100, c.fixture);
    VideoCapXX& x = Crowd();
    ASSERT_TRUE(x.loaded);
    double earliest = c.t0, latest = 0.0;
    for (int i = 0; i < 100; ++i) {
      const double t = x.SourceOf(i)->time();
      EXPECT_LE(t, c.t0 + 1e-4);
      EXPECT_GE(t, c.t0 - c.lead - 1e-4);
      earliest = std::min(earliest, t);
      latest = std::max(latest, t);
      EXPECT_FALSE(x.SourceOf(i)->isPlaying());
    }
    EXPECT_GT(latest - earliest, 0.5 * c.lead);  // drawn anew for each copy
  }
}

TEST_F(VideoCapXXTest, AHundredCopiesShareOneClipAndDecodeItOnce) {
  OpenCrowd(100, "sections.json");
  VideoCapXX& x = Crowd();
  ASSERT_TRUE(x.loaded);
  const std::shared_ptr<platform::AudioClip>& clip = x.SourceOf(0)->clip();
  ASSERT_NE(clip, nullptr);
  ASSERT_TRUE(clip->streamed());
  for (int i = 1; i < 100; ++i) EXPECT_EQ(x.SourceOf(i)->clip(), clip);
  EXPECT_FLOAT_EQ(x.SourceOf(99)->volume(), 0.15f);

  const int64_t before = clip->pages()->pagesDecoded();
  h->Tap(Key::Space);
  h->Seconds(3.0);
  // Three seconds of a song spread over one second take about 4 s of decoded pages; a decoder
  // per copy would take a hundred times that.
  const int64_t pages = clip->pages()->pagesDecoded() - before;
  EXPECT_GT(pages, 0);
  EXPECT_LE(pages * platform::audio::DecodedPages::PAGE_FRAMES, 7 * 48000);
}

TEST_F(VideoCapXXTest, CopiesPoseOnTheirOwnClockAndKeepTheLastPoseUntilSpaceStopsThem) {
  OpenCrowd(5, "sections.json");
  VideoCapXX& x = Crowd();
  ASSERT_TRUE(x.loaded);
  ASSERT_EQ(x.listAnim.size(), 5u);
  h->Tap(Key::Space);
  EXPECT_TRUE(x.autoPlay);
  h->Seconds(1.2);  // each copy stands between 1.2 and 2.2 s: past one note or two
  for (int i = 0; i < 5; ++i) {
    const int next = x.listNoteIdx[static_cast<size_t>(i)];
    ASSERT_GE(next, 1);
    EXPECT_EQ(x.listAnim[static_cast<size_t>(i)]->currentState(),
              std::to_string(x.listNotes[static_cast<size_t>(next - 1)].direct));
    EXPECT_GE(x.SourceOf(i)->time(), x.listNotes[static_cast<size_t>(next - 1)].time);
  }
  h->Seconds(4.0);  // past the last note (lane 0) and well after it
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(x.listAnim[static_cast<size_t>(i)]->currentState(), "0");
    EXPECT_EQ(x.listNoteIdx[static_cast<size_t>(i)], 5);
    EXPECT_TRUE(x.SourceOf(i)->isPlaying());
  }
  h->Tap(Key::Space);
  EXPECT_FALSE(x.autoPlay);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(x.listAnim[static_cast<size_t>(i)]->currentState(), "idle");
    EXPECT_FALSE(x.SourceOf(i)->isPlaying());
    EXPECT_EQ(x.SourceOf(i)->time(), 0.0);  // stopped, not paused
  }
}

}  // namespace
}  // namespace hymnal::test
