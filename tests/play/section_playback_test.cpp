// Section mode through the headless harness, on the fixture chart "rows.json":
//   Dad row 1: 1.0 s lane 0 (0.3 s), 1.5 s lane 1 (0.3 s), 2.0 s lane 2 (0.8 s)
//   Dad row 2: 3.0 s lane 3, 3.5 s lane 0 (one beat, 0.5 s each)
//   Bf row 1:  5.0 s lane 1, 5.5 s lane 2
#include "play_test_support.h"

#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "services/signals.h"
#include "shell/scene_loader.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <vector>

namespace hymnal::test {
namespace {

using platform::Key;

const std::string ROW = "Canvas/test2/row/note";
const std::string COUNTER = "Canvas/test2/txtSection";

platform::Animator* EffectOf(platform::Animator* note) {
  return note->transform()->GetChild(0)->gameObject()->GetComponent<platform::Animator>();
}

TEST_F(PlaySceneTest, ARowOfThreeTappedInOrderSingsEachSliceThenTheNextRowFollows) {
  Start();
  PlaySceneController& c = C();
  EXPECT_EQ(TextOf(COUNTER), "1/2");
  EXPECT_TRUE(Shown(ROW + "2"));
  EXPECT_FALSE(Shown(ROW + "3"));

  Lane(3);  // not the expected lane: nothing
  EXPECT_EQ(c.currentNoteIdx, 0);
  EXPECT_FALSE(c.voice->isPlaying());

  const float times[3] = {1.0f, 1.5f, 2.0f}, lengths[3] = {0.3f, 0.3f, 0.8f};
  static const Key KEYS[3] = {Key::A, Key::S, Key::W};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("note " + std::to_string(i));
    h->KeyDown(KEYS[i]);
    // Both tracks sing from the note's time in the frame the key is read.
    EXPECT_TRUE(c.voice->isPlaying());
    EXPECT_TRUE(c.inst->isPlaying());
    EXPECT_NEAR(c.voice->time(), times[i], 0.04);
    EXPECT_NEAR(c.inst->time(), c.voice->time(), 1e-6);
    EXPECT_FLOAT_EQ(c.timePauseMusic, times[i] + lengths[i]);
    EXPECT_EQ(c.charAnim->currentState(), std::to_string(i));
    EXPECT_TRUE(Shown(ROW + std::to_string(i) + "/effect"));
    EXPECT_EQ(EffectOf(c.listNoteNeedClick[static_cast<size_t>(i)])->currentState(),
              "effect0 " + std::to_string(i));
    h->KeyUp(KEYS[i]);
    if (i == 2) break;
    h->Seconds(lengths[i] + 0.05);  // the slice has played: both tracks stand at its end
    EXPECT_FALSE(c.voice->isPlaying());
    EXPECT_FALSE(c.inst->isPlaying());
    EXPECT_NEAR(c.voice->time(), times[i] + lengths[i], 0.04);
    EXPECT_EQ(c.charAnim->currentState(), "idle");
    EXPECT_EQ(c.currentNoteIdx, i + 1);
  }

  Lane(0);  // the row is finished: taps wait for the next one
  EXPECT_EQ(c.currentNoteIdx, 3);
  EXPECT_GT(c.voice->time(), 2.0);
  h->Seconds(0.6);  // the next row comes after the last note's 0.8 s
  EXPECT_EQ(TextOf(COUNTER), "1/2");
  h->Seconds(0.3);
  EXPECT_EQ(TextOf(COUNTER), "2/2");
  EXPECT_EQ(c.currentListNotes.size(), 2u);
  EXPECT_EQ(c.currentNoteIdx, 0);
  EXPECT_FALSE(Shown(ROW + "2"));
  EXPECT_FALSE(Shown(ROW + "0/effect"));  // a new row shows no old hits
  EXPECT_EQ(c.listNoteNeedClick[0]->currentState(), "Note0 3");
  EXPECT_EQ(Stored(Mod("_lastestDadSection")), 1);
  EXPECT_EQ(Stored(Mod("_lastestDadNote")), 3);
}

// The left channel of a WAV the harness recorded.
std::vector<float> ReadLeft(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<float> all(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  sf_readf_float(f, all.data(), info.frames);
  sf_close(f);
  std::vector<float> left;
  for (size_t i = 0; i < all.size(); i += static_cast<size_t>(info.channels)) left.push_back(all[i]);
  return left;
}

// On "odd_lengths.json": a row of 1.5 s for 0.441 s, 2.1 s for 0.317 s and 2.6 s for 0.203 s,
// lengths that fall between frames at every rate.
TEST_F(PlaySceneTest, ATappedSliceEndsOnItsSampleAtEveryFrameRate) {
  // One file per process: suites run side by side in parallel.
  const std::string wav =
      (std::filesystem::temp_directory_path() / ("hymnal-slice-end-" + std::to_string(getpid()) + ".wav"))
          .string();
  const int RATE = 48000, FADE = 144;  // the mixer's 3 ms fade
  const double LENGTHS[3] = {0.441, 0.317, 0.203};
  for (int fps : {30, 60, 24}) {
    SCOPED_TRACE(std::to_string(fps) + " fps");
    Prepare("odd_lengths.json", FIXTURE_MOD_ID, "", wav);
    Open();
    h->engine().time().targetFrameRate = fps;
    h->Frames(2);
    int64_t starts[3];
    for (int i = 0; i < 3; ++i) {
      // The frame that reads the key starts both tracks on the first sample it renders.
      starts[i] = h->engine().mixer().framesRendered();
      Lane(i);
      h->Seconds(0.7);
    }
    h.reset();
    std::vector<float> left = ReadLeft(wav);
    for (int i = 0; i < 3; ++i) {
      const int64_t end = starts[i] + static_cast<int64_t>(std::ceil(LENGTHS[i] * RATE));
      ASSERT_GT(left.size(), static_cast<size_t>(end + RATE / 4));
      double before = 0.0, after = 0.0;
      for (int64_t k = end - 240; k < end; ++k) before += std::fabs(left[static_cast<size_t>(k)]);
      for (int64_t k = end + FADE; k < end + RATE / 4; ++k) after += std::fabs(left[static_cast<size_t>(k)]);
      EXPECT_GT(before, 0.0) << "note " << i;  // the slice sings to its last sample
      EXPECT_EQ(after, 0.0) << "note " << i;   // and nothing of the next syllable follows its fade
    }
  }
  std::filesystem::remove(wav);
}

TEST_F(PlaySceneTest, AnOutOfOrderTapSingsThatNoteWithAPulseAndTheRowStartsOver) {
  Start();
  PlaySceneController& c = C();
  Lane(0);
  h->Seconds(0.4);
  ASSERT_EQ(c.currentNoteIdx, 1);

  ASSERT_TRUE(h->Click(ROW + "2"));  // note 2 while note 1 is expected
  EXPECT_EQ(platform::Haptics::Count(platform::HapticPattern::LightImpact), 1);
  EXPECT_TRUE(c.voice->isPlaying());
  EXPECT_NEAR(c.voice->time(), 2.0, 0.04);
  EXPECT_FLOAT_EQ(c.timePauseMusic, 2.8f);
  EXPECT_EQ(c.currentNoteIdx, 1);
  EXPECT_EQ(Stored(Mod("_lastestDadNote")), 1);  // an out-of-order note does not count

  h->Seconds(0.7);  // note 2 is 0.8 s long
  EXPECT_EQ(c.currentNoteIdx, 1);
  h->Seconds(0.2);
  EXPECT_EQ(c.currentNoteIdx, 0);
  EXPECT_EQ(c.currentSection, 0);
  EXPECT_EQ(TextOf(COUNTER), "1/2");
  EXPECT_FLOAT_EQ(c.listNoteNeedClick[0]->transform()->localScale().x, 1.0f);

  ASSERT_TRUE(h->Click(ROW + "0"));  // a tap on the expected arrow plays it
  EXPECT_EQ(c.currentNoteIdx, 1);
  EXPECT_EQ(platform::Haptics::Count(platform::HapticPattern::LightImpact), 1);
}

// A tapped arrow bumps to 1.2, shows its click state and eases to its skin's rest scale (from a
// jump for the skins drawn smaller, from the bump for the others).
TEST_F(PlaySceneTest, ATappedArrowBumpsAndSettlesToItsSkinScale) {
  struct Case {
    int skin;
    float low, high, rest;  // the scale a moment into the settle lies in (low, high)
  };
  for (const Case& k : {Case{0, 1.0f, 1.2f, 1.0f}, Case{4, 1.4f, 1.6f, 1.4f}, Case{11, 1.6f, 1.8f, 1.6f}}) {
    SCOPED_TRACE("skin " + std::to_string(k.skin));
    Prepare();
    SetStored("note", k.skin);
    Open();
    platform::Animator* arrow = C().listNoteNeedClick[0];
    EXPECT_EQ(arrow->currentState(), "Note" + std::to_string(k.skin) + " 0");
    EXPECT_FLOAT_EQ(arrow->transform()->localScale().x, 1.0f);
    h->KeyDown(Key::A);
    EXPECT_GT(arrow->transform()->localScale().x, 1.0f);
    h->Frames(4);  // the bump took 0.1 s
    EXPECT_EQ(arrow->currentState(), "Note" + std::to_string(k.skin) + " 0 click");
    EXPECT_GT(arrow->transform()->localScale().x, k.low);
    EXPECT_LT(arrow->transform()->localScale().x, k.high);
    h->Seconds(0.2);
    EXPECT_FLOAT_EQ(arrow->transform()->localScale().x, k.rest);
  }
}

// The last Dad row: with Bf unlocked the side's completion pays; with Bf locked it does not.
TEST_F(PlaySceneTest, FinishingTheLastDadRow) {
  for (int unlockBf : {1, 0}) {
    SCOPED_TRACE("unlockBf " + std::to_string(unlockBf));
    Prepare();
    SetStored(Mod("_unlockBf"), unlockBf);
    SetStored(Mod("_unlockBgMusic"), 1);
    GameConfig::listPlayingDadSectionIdx[FIXTURE_MOD_ID] = 1;
    int tokenSignals = 0;
    platform::SignalHub::Get<UpdateGachaTokenSignal>().AddListener(this, [&tokenSignals] { ++tokenSignals; });
    Open();
    ASSERT_EQ(TextOf(COUNTER), "2/2");
    const int tokens = GameConfig::GachaToken;

    PlayRow();
    h->Seconds(0.6);
    const bool paid = unlockBf == 1;
    EXPECT_EQ(Shown("Canvas/completeSectionPopup"), paid);
    EXPECT_EQ(GameConfig::GachaToken, tokens + (paid ? 2 : 0));
    EXPECT_EQ(tokenSignals, paid ? 1 : 0);
    EXPECT_EQ(Stored(Mod("_lastestDadSection")), 2);
    EXPECT_EQ(TextOf(COUNTER), "1/2");
    if (paid) {
      auto* icon = h->Get<platform::Image>("Canvas/completeSectionPopup/card/icon");
      ASSERT_NE(C().dadIcon, nullptr);
      EXPECT_EQ(icon->sprite, C().dadIcon);
      ASSERT_TRUE(h->Click("Canvas/completeSectionPopup/card/btnOk"));
      EXPECT_FALSE(Shown("Canvas/completeSectionPopup"));
    }
    platform::SignalHub::Get<UpdateGachaTokenSignal>().RemoveListener(this);
  }
}

TEST_F(PlaySceneTest, FinishingTheSecondSideUnlocksTheMusicInsteadOfTheCompletionPopup) {
  Prepare();
  SetStored(Mod("_unlockBf"), 1);
  SetStored(Mod("_lastestDadSection"), 2);  // Dad is done
  GameConfig::TurnOnBgMusic = false;
  Open();
  PlaySceneController& c = C();
  EXPECT_TRUE(Shown("Canvas/btnUnlockBgMusic"));
  EXPECT_FLOAT_EQ(c.inst->volume(), 0.0f);

  ASSERT_TRUE(h->Click("Canvas/test2/btnSwapChar"));
  h->Frames(2);
  ASSERT_TRUE(c.turnOnBf);
  EXPECT_EQ(TextOf(COUNTER), "1/1");
  const int tokens = GameConfig::GachaToken;

  PlayRow();
  h->Seconds(0.6);
  EXPECT_TRUE(Shown("Canvas/popupUnlockBgMusic"));
  EXPECT_FALSE(Shown("Canvas/completeSectionPopup"));
  EXPECT_EQ(GameConfig::GachaToken, tokens + 2);
  EXPECT_TRUE(GameConfig::TurnOnBgMusic);
  EXPECT_EQ(Stored("TurnOnBgMusic"), 1);
  EXPECT_EQ(Stored(Mod("_unlockBgMusic")), 1);
  EXPECT_EQ(Stored(Mod("_lastestBfSection")), 1);
  EXPECT_FALSE(Shown("Canvas/btnUnlockBgMusic"));
  EXPECT_TRUE(c.turnOnBgMusic);
  EXPECT_FLOAT_EQ(c.inst->volume(), 1.0f);
  EXPECT_EQ(c.bgMusicSignal->sprite, c.spriteBgMusicOn);
  EXPECT_FALSE(c.voice->isPlaying());  // paused for the popup
}

TEST_F(PlaySceneTest, AutoPlayPerformsTheLastRowAndGoesOnWithTheFirst) {
  Prepare();
  SetStored(Mod("_unlockBgMusic"), 1);  // Bf locked: finishing Dad brings no popup
  GameConfig::listPlayingDadSectionIdx[FIXTURE_MOD_ID] = 1;
  Open();
  PlaySceneController& c = C();

  h->Tap(Key::Space);
  EXPECT_TRUE(c.autoPlay);
  EXPECT_TRUE(Shown("Canvas/test2/btnPause"));
  EXPECT_FALSE(Shown("Canvas/test2/btnAutoPlay"));
  EXPECT_TRUE(c.voice->isPlaying());
  EXPECT_NEAR(c.voice->time(), 3.0, 0.1);
  Lane(3);  // taps are ignored while auto-play runs: the tracks still run to the row's end
  EXPECT_FLOAT_EQ(c.timePauseMusic, 4.0f);
  EXPECT_EQ(platform::Haptics::Count(platform::HapticPattern::LightImpact), 0);

  h->Seconds(0.7);  // the second note fired as the audio reached it
  EXPECT_EQ(c.currentNoteIdx, 2);
  EXPECT_EQ(c.charAnim->currentState(), "0");
  EXPECT_EQ(Stored(Mod("_lastestDadNote")), 5);

  h->Seconds(0.5);  // the row ended at 4.0 s: the first row follows, still auto-playing
  EXPECT_EQ(TextOf(COUNTER), "1/2");
  EXPECT_TRUE(c.autoPlay);
  EXPECT_TRUE(c.voice->isPlaying());
  EXPECT_NEAR(c.voice->time(), 1.2, 0.25);
  EXPECT_FALSE(Shown("Canvas/completeSectionPopup"));
  EXPECT_EQ(Stored(Mod("_lastestDadSection")), 2);
}

// Space toggles auto-play and reloads the figures each time; a reload replaces the pair.
TEST_F(PlaySceneTest, SpacePausesAutoPlayAndReloadsTheCharacters) {
  Prepare();
  SetStored(Mod("_unlockBf"), 1);
  Open();
  PlaySceneController& c = C();
  ASSERT_EQ(c.charHolder->childCount(), 2);
  platform::Handle<platform::GameObject> firstDad(c.dadPrefab);

  h->Tap(Key::Space);
  ASSERT_TRUE(c.autoPlay);
  EXPECT_FALSE(firstDad);
  EXPECT_EQ(c.charHolder->childCount(), 2);
  EXPECT_EQ(c.charAnim, c.dadAnim);
  platform::Handle<platform::GameObject> secondDad(c.dadPrefab);
  h->Seconds(0.6);
  ASSERT_EQ(c.currentNoteIdx, 2);

  h->Tap(Key::Space);
  EXPECT_FALSE(c.autoPlay);
  EXPECT_FALSE(c.voice->isPlaying());
  EXPECT_FALSE(c.inst->isPlaying());
  EXPECT_TRUE(Shown("Canvas/test2/btnAutoPlay"));
  EXPECT_FALSE(Shown("Canvas/test2/btnPause"));
  EXPECT_EQ(c.currentNoteIdx, 0);  // the row starts over
  EXPECT_EQ(c.charAnim->currentState(), "idle");
  EXPECT_FALSE(secondDad);
  EXPECT_EQ(c.charHolder->childCount(), 2);

  // After the reloads a swap shows exactly one figure, and it is the one that poses.
  c.OnSwapCharClick();
  h->Frames(1);
  int shown = 0;
  for (platform::Transform* figure : c.charHolder->children()) shown += figure->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(c.bfPrefab->activeSelf());
  EXPECT_EQ(c.charAnim, c.bfAnim);
  h->Tap(Key::Space);  // a reload while Bf is visible keeps Bf posing
  EXPECT_EQ(c.charAnim, c.bfAnim);
  EXPECT_TRUE(c.bfPrefab->activeSelf());
  EXPECT_FALSE(c.dadPrefab->activeSelf());
}

// The new-item badges follow the signal while the scene lives, and the listener goes with it.
TEST_F(PlaySceneTest, NewItemBadgesFollowTheSignalUntilTheSceneGoes) {
  Prepare();
  auto& signal = platform::SignalHub::Get<UpdateListNewItemSignal>();
  const size_t listeners = signal.listenerCount();
  Open();
  EXPECT_EQ(signal.listenerCount(), listeners + 2);  // the controller and the back button's badge
  PlaySceneController& c = C();
  c.shopNoti = platform::GameObject::Create("shopNoti");
  c.newNoteTabbarNoti = platform::GameObject::Create("newNoteTabbarNoti");
  c.newBgTabbarNoti = platform::GameObject::Create("newBgTabbarNoti");
  GameConfig::listNewNotes = {3};
  signal.Dispatch();
  EXPECT_TRUE(c.shopNoti->activeSelf());
  EXPECT_TRUE(c.newNoteTabbarNoti->activeSelf());
  EXPECT_FALSE(c.newBgTabbarNoti->activeSelf());
  GameConfig::listNewNotes.clear();
  signal.Dispatch();
  EXPECT_FALSE(c.shopNoti->activeSelf());

  h->engine().LoadScene("SelectMod");
  h->Frames(2);
  EXPECT_EQ(signal.listenerCount(), listeners);
  signal.Dispatch();  // nothing of the Play scene is called any more
}

TEST_F(PlaySceneTest, LeavingStoresThePositionAndTheTimeSpent) {
  Prepare();
  GameConfig::listPlayingDadSectionIdx[FIXTURE_MOD_ID] = 1;
  Open();
  h->Seconds(1.0);
  ASSERT_TRUE(h->Click("Canvas/btnBack"));
  EXPECT_EQ(GameConfig::listPlayingDadSectionIdx[FIXTURE_MOD_ID], 1);
  EXPECT_EQ(Events("test_song_start_" + FIXTURE_MOD), 1);
  auto events = AnalyticsEvents(h->dataDir());
  auto end = std::find_if(events.begin(), events.end(),
                          [](const auto& e) { return e.value("id", "") == "test_song_end_" + FIXTURE_MOD; });
  ASSERT_NE(end, events.end());
  EXPECT_NEAR(end->value("value", 0.0), 1.6, 0.1);
  h->Seconds(1.0);
  EXPECT_EQ(h->engine().activeSceneName(), "SelectMod");
}

}  // namespace
}  // namespace hymnal::test
