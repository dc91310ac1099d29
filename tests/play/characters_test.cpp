// Characters, voice pad and background music, on the fixture charts ("rows.json": 2 Dad rows
// of 3 + 2 notes and 1 Bf row of 2; "no_bf.json": the same Dad rows only). The fixture mod
// "stray echo" has Dad "Prism2D_Blue_v1" and Bf "BfPrism2D".
#include "play_test_support.h"

#include "charts/note_skins.h"
#include "platform/audio/mixer.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "play/play_rules.h"
#include "shell/toast.h"

#include <algorithm>

namespace hymnal::test {
namespace {

using platform::Key;

bool ActiveSelf(platform::GameObject* o) { return o && o->activeSelf(); }

TEST_F(PlaySceneTest, AChartWithoutBfRows) {
  for (int unlockBgMusic : {0, 1}) {
    SCOPED_TRACE("unlockBgMusic " + std::to_string(unlockBgMusic));
    Prepare("no_bf.json");
    SetStored(Mod("_unlockBgMusic"), unlockBgMusic);
    Open();
    PlaySceneController& c = C();
    EXPECT_EQ(c.bfPrefab, nullptr);
    EXPECT_EQ(c.charHolder->childCount(), 1);
    EXPECT_FALSE(ActiveSelf(c.btnSwapChar));
    EXPECT_FALSE(ActiveSelf(c.btnBfTest1));
    EXPECT_FALSE(ActiveSelf(c.btnUnlockSwapChar));
    EXPECT_TRUE(ActiveSelf(c.btnUnlockSwapCharTest1));  // "_unlockBfTest1" is still 0
    EXPECT_EQ(Stored(Mod("_unlockBf")), 1);
    EXPECT_EQ(ActiveSelf(c.btnBattle), unlockBgMusic == 1);
  }
}

TEST_F(PlaySceneTest, TheMusicAtEntryFollowsTheSectionsReachedAndThePreference) {
  struct Case {
    int dadReached, bfReached;
    bool preference, audible;
  };
  for (const Case& k : {Case{2, 1, true, true}, Case{2, 1, false, false}, Case{2, 0, true, false}}) {
    SCOPED_TRACE(std::to_string(k.dadReached) + "+" + std::to_string(k.bfReached) +
                 (k.preference ? " on" : " off"));
    Prepare();
    SetStored(Mod("_lastestDadSection"), k.dadReached);
    SetStored(Mod("_lastestBfSection"), k.bfReached);
    SetStored(Mod("_unlockBgMusic"), 1);
    GameConfig::TurnOnBgMusic = k.preference;
    Open();
    PlaySceneController& c = C();
    EXPECT_EQ(c.turnOnBgMusic, k.audible);
    EXPECT_FLOAT_EQ(c.inst->volume(), k.audible ? 1.0f : 0.0f);
    EXPECT_EQ(c.bgMusicSignal->sprite, k.audible ? c.spriteBgMusicOn : c.spriteBgMusicOff);
    EXPECT_TRUE(Shown("Canvas/btnBgMusic"));

    // The switch flips it and stores the preference, whatever the sections.
    ASSERT_TRUE(h->Click("Canvas/btnBgMusic"));
    EXPECT_EQ(c.turnOnBgMusic, !k.audible);
    EXPECT_EQ(GameConfig::TurnOnBgMusic, !k.audible);
    EXPECT_EQ(Stored("TurnOnBgMusic"), k.audible ? 0 : 1);
    EXPECT_FLOAT_EQ(c.inst->volume(), k.audible ? 0.0f : 1.0f);
  }
}

TEST_F(PlaySceneTest, TheVoicePadSingsTheVisibleCharactersSample) {
  Prepare();
  SetStored(Mod("_unlockBf"), 1);
  SetStored(Mod("_unlockBfTest1"), 1);
  Open();
  PlaySceneController& c = C();
  ASSERT_TRUE(h->Click("Canvas/test2/btnSwapChar"));
  h->Frames(1);
  ASSERT_TRUE(c.turnOnBf);
  EXPECT_EQ(c.charIcon->sprite, c.dadIcon);  // the swap button offers the other character

  ASSERT_TRUE(h->Click("Canvas/test1Toggle"));
  EXPECT_TRUE(Shown("Canvas/test1"));
  EXPECT_FALSE(Shown("Canvas/test2"));
  EXPECT_FALSE(GameConfig::OnTest2);
  EXPECT_TRUE(c.turnOnBf);
  EXPECT_FALSE(c.voice->isPlaying());

  const int voices = h->engine().mixer().voicesInUse();
  ASSERT_TRUE(h->Click("Canvas/test1/pads/pad2"));
  EXPECT_EQ(c.lastVoiceSample, "BfPrism2D_up");
  EXPECT_EQ(h->engine().mixer().voicesInUse(), voices + 1);  // the sample plays
  EXPECT_EQ(c.charAnim, c.bfAnim);
  EXPECT_EQ(c.charAnim->currentState(), "2");
  EXPECT_TRUE(Shown("Canvas/test1/pads/pad2/effect"));
  h->Seconds(0.3);
  EXPECT_EQ(c.charAnim->currentState(), "idle");

  h->Tap(Key::Left);  // the lane keys play the pads too
  EXPECT_EQ(c.lastVoiceSample, "BfPrism2D_left");
  EXPECT_EQ(c.currentNoteIdx, 0);  // and not the hidden row
}

TEST_F(PlaySceneTest, SwitchingToThePadWhileItsBfIsLockedSwapsBackToDad) {
  Prepare();
  SetStored(Mod("_unlockBf"), 1);  // Bf unlocked for rows, not for the pad
  Open();
  PlaySceneController& c = C();
  ASSERT_TRUE(h->Click("Canvas/test2/btnSwapChar"));
  h->Frames(1);
  ASSERT_TRUE(c.turnOnBf);

  ASSERT_TRUE(h->Click("Canvas/test1Toggle"));
  EXPECT_FALSE(c.turnOnBf);
  EXPECT_TRUE(c.dadPrefab->activeSelf());
  EXPECT_FALSE(c.bfPrefab->activeSelf());
  EXPECT_EQ(c.charAnim, c.dadAnim);
  EXPECT_TRUE(Shown("Canvas/test1/btnUnlockSwapCharTest1"));
  ASSERT_TRUE(h->Click("Canvas/test1/pads/pad0"));
  EXPECT_EQ(c.lastVoiceSample, "Prism2D_Blue_v1_left");

  // Back to the rows: the section mode panel redraws the row a moment later.
  ASSERT_TRUE(h->Click("Canvas/test1Toggle"));
  EXPECT_TRUE(GameConfig::OnTest2);
  EXPECT_TRUE(Shown("Canvas/test2"));
  EXPECT_FALSE(Shown("Canvas/test2/row/note0"));
  h->Seconds(0.15);
  EXPECT_TRUE(Shown("Canvas/test2/row/note0"));
}

TEST_F(PlaySceneTest, FastPadTapsNeverBumpPastTheRestScale) {
  Start();
  PlaySceneController& c = C();
  ASSERT_TRUE(h->Click("Canvas/test1Toggle"));
  h->Seconds(0.3);
  const float rest = NoteSkins::RestScale(c.noteIdx);
  platform::Transform* pad = c.listNoteTest1[2]->transform();
  ASSERT_FLOAT_EQ(pad->localScale().x, rest);
  float highest = 0.0f;
  auto frame = [&] {
    h->Frames(1);
    highest = std::max(highest, pad->localScale().x);
  };
  for (int i = 0; i < 50; ++i) c.OnVoiceClick(2);  // one frame's worth
  frame();
  for (int i = 0; i < 30; ++i) {  // a tap every frame, faster than the bump settles
    c.OnVoiceClick(2);
    if (i % 3 == 0) c.OnVoiceClick(2);
    frame();
  }
  EXPECT_LE(highest, PlaySceneController::TAP_BUMP_SCALE * rest * 1.0001f);
  EXPECT_GT(highest, rest);
  h->Seconds(0.5);
  EXPECT_FLOAT_EQ(pad->localScale().x, rest);
  EXPECT_FLOAT_EQ(pad->localScale().y, rest);
}

TEST_F(PlaySceneTest, TwoPadTapsKeepThePoseUntilAQuarterSecondAfterTheLast) {
  Start();
  PlaySceneController& c = C();
  ASSERT_TRUE(h->Click("Canvas/test1Toggle"));
  ASSERT_TRUE(h->Click("Canvas/test1/pads/pad0"));
  h->Seconds(0.1);
  ASSERT_TRUE(h->Click("Canvas/test1/pads/pad1"));
  EXPECT_EQ(c.charAnim->currentState(), "1");
  h->Seconds(0.2);  // the first tap's return to idle would be due by now
  EXPECT_EQ(c.charAnim->currentState(), "1");
  h->Seconds(0.1);
  EXPECT_EQ(c.charAnim->currentState(), "idle");
  EXPECT_FALSE(c.playIdle.IsRunning());
}

TEST_F(PlaySceneTest, TheNoteCounterNeverGoesDownAndTheFigureIsRedrawnEachNote) {
  Prepare();
  SetStored(Mod("_lastestDadNote"), 2);
  Open();
  PlaySceneController& c = C();
  const std::string figure = "Canvas/txtProgressBgMusic";
  EXPECT_EQ(TextOf(figure), PlayRules::NoteProgressText(2, 0, 5, 2));
  EXPECT_EQ(TextOf(figure), "28.57%");

  c.txtProgressBgMusic->SetText("stale");
  Lane(0);  // note 1, below the counter
  EXPECT_EQ(Stored(Mod("_lastestDadNote")), 2);
  EXPECT_EQ(c.lastestDadNote, 2);
  EXPECT_EQ(TextOf(figure), "28.57%");
  h->Seconds(0.4);
  Lane(1);  // note 2: equal
  EXPECT_EQ(Stored(Mod("_lastestDadNote")), 2);
  h->Seconds(0.4);
  Lane(2);  // note 3: above
  EXPECT_EQ(Stored(Mod("_lastestDadNote")), 3);
  EXPECT_EQ(TextOf(figure), "42.86%");
}

// The unlock buttons (rewarded ads, granted at once in test mode) and their popups' OK buttons:
// the prize draw is offered when the second unlock is confirmed, and at every later one.
TEST_F(PlaySceneTest, UnlockPopupsOfferThePrizeDrawOnceBothUnlocksAreDone) {
  Start();
  PlaySceneController& c = C();
  int draws = 0;
  // Counts the draws handed to the scene's own slot machine.
  c.slotMachineSetData = [&draws, machine = c.slotMachineSetData](int t0, int t1, int i0, int i1,
                                                                  std::function<void()> done) {
    ++draws;
    machine(t0, t1, i0, i1, std::move(done));
  };
  const int tokens = GameConfig::GachaToken;
  EXPECT_FALSE(Shown("Canvas/btnBattle"));
  const std::string hint = "Canvas/battleHint/txtBattleHint";
  EXPECT_TRUE(Shown(hint));
  EXPECT_EQ(TextOf(hint), PlayRules::BattleHint(0, "x", 0));

  ASSERT_TRUE(h->Click("Canvas/test2/btnUnlockSwapChar"));
  EXPECT_TRUE(Shown("Canvas/popupUnlockBf"));
  EXPECT_FALSE(Shown("Canvas/test2/btnUnlockSwapChar"));
  EXPECT_EQ(Stored(Mod("_unlockBf")), 1);
  EXPECT_EQ(GameConfig::GachaToken, tokens + 2);
  EXPECT_EQ(Events("reward_ads_show_unlock_bf_" + FIXTURE_MOD), 1);
  ASSERT_TRUE(h->Click("Canvas/popupUnlockBf/card/btnOk"));
  EXPECT_FALSE(Shown("Canvas/popupUnlockBf"));
  EXPECT_EQ(draws, 0);  // the music is still locked
  EXPECT_FALSE(Shown("Canvas/btnBattle"));
  EXPECT_EQ(TextOf(hint), PlayRules::BattleHint(1, "x", 0));

  ASSERT_TRUE(h->Click("Canvas/btnUnlockBgMusic"));
  EXPECT_TRUE(Shown("Canvas/popupUnlockBgMusic"));
  EXPECT_EQ(Stored(Mod("_unlockBgMusic")), 1);
  EXPECT_EQ(Stored("TurnOnBgMusic"), 1);
  EXPECT_FLOAT_EQ(c.inst->volume(), 1.0f);
  EXPECT_EQ(GameConfig::GachaToken, tokens + 4);
  EXPECT_EQ(Events("reward_ads_show_unlock_bgmusic_" + FIXTURE_MOD), 1);
  ASSERT_TRUE(h->Click("Canvas/popupUnlockBgMusic/card/btnOk"));
  EXPECT_FALSE(Shown("Canvas/popupUnlockBgMusic"));
  EXPECT_EQ(draws, 1);
  EXPECT_TRUE(Shown("Canvas/btnBattle"));
  EXPECT_FALSE(Shown(hint));
  // The machine is left unclaimed: its close button shows after 3 s and hides it.
  ASSERT_TRUE(Shown("Canvas/craneObject"));
  h->Seconds(3.1);
  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClose"));
  h->Frames(1);
  EXPECT_FALSE(Shown("Canvas/craneObject"));

  ASSERT_TRUE(h->Click("Canvas/test1Toggle"));
  ASSERT_TRUE(h->Click("Canvas/test1/btnUnlockSwapCharTest1"));
  EXPECT_EQ(Stored(Mod("_unlockBfTest1")), 1);
  EXPECT_EQ(Events("reward_ads_show_unlock_bf_test1_" + FIXTURE_MOD), 1);
  ASSERT_TRUE(h->Click("Canvas/popupUnlockBf/card/btnOk"));
  EXPECT_EQ(draws, 2);
}

// An unlock whose rewarded video closed before its end: nothing is unlocked, and the player
// is told why.
TEST_F(PlaySceneTest, UnlockVideoClosedEarlyUnlocksNothingAndSaysWhy) {
  Prepare();
  auto& fake = static_cast<FakeAds&>(platform::AdMediation::Install(std::make_unique<FakeAds>()));
  IronSourceManager::Instance()->isTest = false;
  Open();
  struct Case {
    const char* button;
    std::string key;
  };
  for (const Case& c : {Case{"Canvas/test2/btnUnlockSwapChar", Mod("_unlockBf")},
                        Case{"Canvas/btnUnlockBgMusic", Mod("_unlockBgMusic")}}) {
    SCOPED_TRACE(c.button);
    fake.rewardedAvailable = true;
    ASSERT_TRUE(h->Click(c.button));
    ASSERT_EQ(fake.calls.back(), "ShowRewardedVideo");
    fake.events.rewardedVideoClosed.Fire();
    h->Frames(1);
    EXPECT_EQ(Stored(c.key), 0);
    EXPECT_TRUE(Shown(c.button));
    EXPECT_EQ(Toast::Current(), Toast::WATCH_TO_UNLOCK);
    h->Seconds(Toast::SECONDS);
    EXPECT_EQ(Toast::Current(), "");
  }
}

}  // namespace
}  // namespace hymnal::test
