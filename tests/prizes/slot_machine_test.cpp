/*
 * Drives the slot machine from SetData through the claim button, the shake, the drop and the
 * reward window, and checks what is stored and which callback runs at each stage. SetData takes
 * two prize types, then their two ids, then the completion; a second type of -1 means a single
 * prize, so (0, 3, 2, 1) is background 2 followed by song 1. A prize becomes owned at its reveal,
 * while the completion waits for the last claim. Some tests skip the machine and call the reward
 * window directly with one of its capsules, replacing the window's scene name to reach the gacha
 * behaviour. Frame counts assume 30 frames a second.
 */
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/ui/toggle.h"
#include "prize_test_support.h"
#include "shell/scene_loader.h"
#include "shell/toast.h"

#include <cmath>
#include <vector>

namespace hymnal::test {
namespace {

using PrizeKeys::OwnedKey;

// Ownership changes at the reveal and the callback runs at the claim, so the test looks at both
// values at both moments. A single prize leaves turn at 1.
TEST_F(SlotMachineTest, OnePrizeIsRevealedStoredAtItsRevealAndThenTheCallbackRuns) {
  int completed = 0;
  machine->SetData(1, -1, 3, 0, [&] { ++completed; });
  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClaim"));
  EXPECT_TRUE(machine->audioSource->isPlaying());
  EXPECT_FALSE(Shown("Canvas/craneObject/btnClaim"));
  // Shaking and dropping: nothing is owned yet.
  h->Seconds(1.5);
  EXPECT_EQ(Stored("note3_unlock"), 0);
  ASSERT_TRUE(WaitForWindow());
  EXPECT_EQ(Stored("note3_unlock"), 1);
  EXPECT_EQ(machine->options[1].noteReward->currentState(), "Note3 2 click");
  EXPECT_EQ(completed, 0);

  ClaimWindow();
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(machine->turn, 1);
  // The capsule went back to the machine, hidden, where it started.
  platform::Transform* capsule = machine->options[1].Visuals;
  // During the show the capsule is a child of the window, so the claim has to hand it back to the
  // machine and return it to its start height, or the next drop would begin in the wrong place.
  EXPECT_EQ(capsule->parent(), machine->transform());
  EXPECT_FALSE(capsule->gameObject()->activeSelf());
  EXPECT_NEAR(capsule->localPosition().y, machine->startDropPosition->localPosition().y, 0.01f);
  // No second drop.
  h->Seconds(3.0);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(machine->rewardCoroutine.IsRunning());
  for (const auto& option : machine->options) EXPECT_FALSE(option.Visuals->gameObject()->activeSelf());
}

// What a restart would read, with this process still running: another connection to the file.
TEST_F(SlotMachineTest, APrizeIsOnDiskFromItsRevealWhileTheShakeAndDropLeaveNothing) {
  // Reading through the engine's own prefs would also show values not yet written out, so a
  // separate connection checks the file itself.
  platform::Prefs disk;
  ASSERT_TRUE(disk.Open(h->engine().prefs().path()));
  machine->SetData(0, -1, 3, 0, nullptr);
  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClaim"));
  bool ownedBeforeReveal = false;
  // Up to 60 frames, two seconds, reading the file before each one. The loop ends once the claim
  // button shows, because from then on the prize is meant to be there.
  for (int i = 0; i < 60 && !window->btnClaim->activeInHierarchy(); ++i) {
    ownedBeforeReveal = ownedBeforeReveal || disk.GetInt("background3_unlock", 0) != 0;
    h->Frames(1);
  }
  EXPECT_FALSE(ownedBeforeReveal);
  ASSERT_TRUE(WaitForWindow());
  EXPECT_EQ(disk.GetInt("background3_unlock", 0), 1);
}

TEST_F(SlotMachineTest, TwoPrizesAreShakenDroppedAndRevealedInTurn) {
  int completed = 0;
  machine->SetData(0, 3, 2, 1, [&] { ++completed; });
  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClaim"));
  ASSERT_TRUE(WaitForWindow());
  EXPECT_EQ(window->rewardType, 0);
  EXPECT_EQ(Stored("background2_unlock"), 1);
  // A song is stored under its own name from listSong, without the suffix the other prize types
  // use.
  EXPECT_EQ(Stored(GameConfig::listSong[1]), 0);
  ClaimWindow();
  EXPECT_EQ(completed, 0);
  // The first claim does not complete the order: it closes the window and the same routine goes on
  // to the second prize, so the callback count is still 0 here.
  EXPECT_TRUE(machine->rewardCoroutine.IsRunning());
  EXPECT_FALSE(WindowOpen());
  ASSERT_TRUE(WaitForWindow());
  EXPECT_EQ(window->rewardType, 3);
  EXPECT_EQ(window->rewardObject, machine->options[3].Visuals->gameObject());
  EXPECT_EQ(Stored(GameConfig::listSong[1]), 1);
  ClaimWindow();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(machine->turn, 2);
}

// Five kicks 0.2 s apart with the power curve read at k / 5, the balls afloat meanwhile, then
// the drop at 1 s with gravity back.
TEST_F(SlotMachineTest, KicksFollowTheIntervalAndThePowerCurveThenTheCapsuleDrops) {
  // A straight line from 0 to 1 makes the power equal to the time it is read at, so the five kicks
  // report 0, 0.2, 0.4, 0.6 and 0.8. Equal minimum and maximum speeds take the random choice out
  // of the kick.
  machine->powerOverIteration = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  machine->minShuffleSpeed = machine->maxShuffleSpeed = 2.0f;
  std::vector<double> kickTimes;
  std::vector<float> powers;
  std::vector<float> gravityDuringShake;
  platform::Rigidbody2D* ball = nullptr;
  // Static bodies do not react to kicks or gravity, so one that moves has to be picked.
  for (platform::Rigidbody2D* b : machine->balls)
    if (b->bodyType() != platform::BodyType2D::Static) ball = b;
  ASSERT_NE(ball, nullptr);
  const float gravityBefore = ball->gravityScale();
  glm::vec2 velocityBefore{0.0f};
  std::vector<float> speedGains;
  machine->onShuffle.push_back([&](int, float power) {
    kickTimes.push_back(platform::Time::time());
    powers.push_back(power);
    gravityDuringShake.push_back(ball->gravityScale());
    // The length of the change in velocity, not of the velocity itself, so motion left over from
    // earlier kicks does not count towards this one.
    speedGains.push_back(glm::length(ball->velocity() - velocityBefore));
  });
  double dropAt = -1.0;
  machine->SetData(2, -1, 1, 0, nullptr);
  // Before each frame, what the ball moves at, so a kick's own change shows.
  h->engine().AddFrameHook([&] { velocityBefore = ball->velocity(); });
  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClaim"));
  h->Frames(1);
  ASSERT_FALSE(kickTimes.empty());
  // The first kick serves as time zero, so the later times do not depend on when the click was
  // handled.
  const double claimedAt = kickTimes[0];
  for (int i = 0; i < 40 && dropAt < 0; ++i) {
    if (machine->options[2].Visuals->gameObject()->activeSelf()) dropAt = platform::Time::time();
    h->Frames(1);
  }
  ASSERT_EQ(kickTimes.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    // Time advances in steps of 1/30 s, about 0.0333, so 0.034 allows an event to land one frame
    // off and no more.
    EXPECT_NEAR(kickTimes[k] - claimedAt, 0.2 * k, 0.034);
    EXPECT_NEAR(powers[k], 0.2f * k, 1e-5f);
    EXPECT_EQ(gravityDuringShake[k], 0.0f);
  }
  // The last kick has power 0.8 at speed 2, so about 1.6 is gained. The wide tolerance allows for
  // whatever else changes the ball's velocity in that frame.
  EXPECT_NEAR(speedGains[4], 2.0f * 0.8f, 0.35f);
  EXPECT_NEAR(dropAt - claimedAt, 1.0, 0.034);
  EXPECT_EQ(ball->gravityScale(), gravityBefore);
}

TEST_F(SlotMachineAdsTest, NoRewardGrantsNothingAndLeavesTheDrumSoundPaused) {
  FakeAds& fake = *ads;
  int completed = 0, closed = 0;
  machine->onClose = [&] { ++closed; };
  machine->SetData(0, 1, 4, 5, [&] { ++completed; });
  // The sound is started by hand so that there is something for the ad to pause; otherwise the
  // later check for silence would prove nothing.
  machine->audioSource->Play();

  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClaim"));
  ASSERT_EQ(fake.calls.back(), "ShowRewardedVideo");
  fake.events.rewardedVideoClosed.Fire();  // closed before its end
  h->Frames(1);
  EXPECT_EQ(Toast::Current(), PrizeBooth::SlotMachine::CLAIM_WATCH_LINE);

  // Long enough for a wrongly started shake and drop to show themselves, and past the three
  // seconds after which the close button appears.
  h->Seconds(3.5);
  EXPECT_FALSE(machine->audioSource->isPlaying());
  EXPECT_FALSE(machine->rewardCoroutine.IsRunning());
  EXPECT_TRUE(Shown("Canvas/craneObject/btnClaim"));
  EXPECT_EQ(Stored("background4_unlock") + Stored("note5_unlock"), 0);
  EXPECT_EQ(completed, 0);
  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClose"));
  EXPECT_EQ(closed, 1);

  // A video watched to its end pays out on close: the drum sound starts and the shake runs.
  fake.rewardedAvailable = true;
  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClaim"));
  // The reward event comes first and the payout waits for the close, so both are needed, in this
  // order.
  fake.events.rewardedVideoRewarded.Fire(platform::AdPlacement{});
  fake.events.rewardedVideoClosed.Fire();
  h->Frames(1);
  EXPECT_TRUE(machine->audioSource->isPlaying());
  EXPECT_TRUE(machine->rewardCoroutine.IsRunning());
}

TEST_F(SlotMachineTest, CloseButtonAppearsThreeSecondsAfterSetData) {
  machine->SetData(0, -1, 1, 0, nullptr);
  h->Seconds(2.9);
  EXPECT_FALSE(Shown("Canvas/craneObject/btnClose"));
  h->Seconds(0.2);
  EXPECT_TRUE(Shown("Canvas/craneObject/btnClose"));
}

TEST_F(SlotMachineTest, HitEffectCapsuleReplaysEverySecondUntilHidden) {
  machine->SetData(2, -1, 1, 0, nullptr);
  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClaim"));
  ASSERT_TRUE(WaitForWindow());
  platform::Animator* effect = machine->options[2].effectReward;
  EXPECT_EQ(effect->currentState(), "effect1 0");
  int restarts = 0;
  float last = effect->stateTime();
  // Ninety frames are three seconds, and a state time lower than the one before marks a restart,
  // so one restart a second gives three.
  for (int i = 0; i < 90; ++i) {  // 3 s
    h->Frames(1);
    if (effect->stateTime() < last) ++restarts;
    last = effect->stateTime();
  }
  EXPECT_EQ(restarts, 3);
  ClaimWindow();
  EXPECT_FALSE(effect->gameObject()->activeInHierarchy());
  h->Seconds(1.5);
  // The capsule is shown again by hand after being hidden for longer than a replay period. If the
  // replay were still running, it would reset the state within the next 1.2 seconds and the time
  // could not grow by more than a second.
  machine->options[2].Visuals->gameObject()->SetActive(true);
  effect->gameObject()->SetActive(true);
  const float before = effect->stateTime();
  h->Seconds(1.2);
  EXPECT_GT(effect->stateTime(), before + 1.0f);  // nothing restarted it
}

TEST_F(SlotMachineTest, ShowRewardIsIgnoredWhileAShowRuns) {
  int first = 0, second = 0;
  platform::GameObject* a = machine->options[0].Visuals->gameObject();
  platform::GameObject* b = machine->options[1].Visuals->gameObject();
  a->SetActive(true);
  b->SetActive(true);
  window->ShowReward(
      a, [&] { ++first; }, 0, 4);
  h->Frames(3);
  // The refused call leaves no trace: its object is not taken, its prize is not stored and its
  // callback never runs, even after the first show is claimed.
  window->ShowReward(
      b, [&] { ++second; }, 1, 5);
  EXPECT_EQ(window->rewardObject, a);
  ASSERT_TRUE(WaitForWindow());
  h->Seconds(0.6);  // the shine is in: a new show may start
  EXPECT_FALSE(window->rewardCoroutine.IsRunning());
  EXPECT_EQ(Stored("background4_unlock"), 1);
  EXPECT_EQ(Stored("note5_unlock"), 0);
  EXPECT_EQ(a->transform()->parent(), window->transform());
  ClaimWindow();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(a->transform()->parent(), machine->transform());
}

// The equip toggle and the claim label by scene, ownership and preference; Hide equips only
// in the gacha scene with the toggle on.
TEST_F(SlotMachineTest, EquipToggleAndClaimLabelFollowSceneOwnershipAndPreference) {
  struct Case {
    const char* scene;
    bool owned;
    bool preference;
    int type;
    bool toggleShown;
    const char* label;
    bool equipped;
  };
  // The toggle appears only in the gacha scene for a prize not owned before. An owned prize hides
  // it, yet the stored preference still decides: the owned effect is equipped with the preference
  // on, and the owned background is not with it off. The label changes only where the toggle is
  // shown and on.
  const Case cases[] = {
      {"PlayScene", false, true, 1, false, "claim", false},  {"GachaScene", false, true, 1, true, "cool!", true},
      {"GachaScene", false, false, 1, true, "claim", false}, {"GachaScene", true, true, 2, false, "claim", true},
      {"GachaScene", true, false, 0, false, "claim", false},
  };
  platform::GameObject* prize = machine->options[0].Visuals->gameObject();
  prize->SetActive(true);
  int id = 6;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " owned " + std::to_string(c.owned) + " pref " +
                 std::to_string(c.preference) + " type " + std::to_string(c.type));
    // Ids run from 7 to 11, a new one for each case, so nothing stored by an earlier case can pass
    // for a result of this one.
    ++id;
    const std::string selected = c.type == 0 ? "background" : c.type == 1 ? "note" : "effect";
    h->engine().prefs().SetInt(selected, 0);
    h->engine().prefs().SetInt(OwnedKey(c.type, id), c.owned ? 1 : 0);
    GameConfig::EquiptOnGacha = c.preference;
    // Copied into a string that the lambda captures by value, because the window keeps the
    // function after this pass of the loop has ended.
    const std::string scene = c.scene;
    window->activeSceneName = [scene] { return scene; };
    window->ShowReward(prize, nullptr, c.type, id);
    ASSERT_TRUE(WaitForWindow());
    EXPECT_EQ(window->tglEquipt->gameObject()->activeInHierarchy(), c.toggleShown);
    EXPECT_EQ(window->txtBtnClaim->text, c.label);
    EXPECT_EQ(Stored(OwnedKey(c.type, id)), 1);
    // The show's routine runs on for a moment after the claim button appears, and a new ShowReward
    // is ignored until it has ended, so the next case needs this wait.
    h->Seconds(0.6);
    ClaimWindow();
    EXPECT_EQ(Stored(selected), c.equipped ? id : 0);
  }
}

TEST_F(SlotMachineTest, TogglingEquipRelabelsTheClaimButtonAndStoresThePreference) {
  window->activeSceneName = [] { return std::string("GachaScene"); };
  platform::GameObject* prize = machine->options[3].Visuals->gameObject();
  prize->SetActive(true);
  window->ShowReward(prize, nullptr, 3, 2);
  ASSERT_TRUE(WaitForWindow());
  // The preference is on by default here, and for a song the label then reads "play", since
  // claiming will open it. Each click stores the preference at once, without waiting for the
  // claim.
  EXPECT_EQ(window->txtBtnClaim->text, "play");
  ASSERT_TRUE(h->Click("Canvas/craneObject/rewardWindow/tglEquipt"));
  EXPECT_FALSE(GameConfig::EquiptOnGacha);
  EXPECT_EQ(Stored("EquiptOnGacha"), 0);
  EXPECT_EQ(window->txtBtnClaim->text, "claim");
  EXPECT_EQ(window->btnClaimImg->sprite, window->greenBtn);
  ASSERT_TRUE(h->Click("Canvas/craneObject/rewardWindow/tglEquipt"));
  EXPECT_EQ(window->txtBtnClaim->text, "play");
  EXPECT_EQ(window->btnClaimImg->sprite, window->yellowBtn);
}

TEST_F(SlotMachineTest, EquippingASongInTheGachaSceneLeavesForItInsteadOfCompleting) {
  window->activeSceneName = [] { return std::string("GachaScene"); };
  GameConfig::EquiptOnGacha = true;
  GameConfig::TurnOnBf = true;
  // Song 5 is about to be played, so it leaves the list of new songs, while 2 stays.
  GameConfig::listNewSongs = {2, 5};
  GameConfig::SelectingImportedSong = "0123456789abcdef";  // chosen in the mod selection before
  platform::GameObject* prize = machine->options[3].Visuals->gameObject();
  prize->SetActive(true);
  int completed = 0;
  window->ShowReward(
      prize, [&] { ++completed; }, 3, 5);
  ASSERT_TRUE(WaitForWindow());
  ClaimWindow();
  // The scene change takes the place of the completion, so code that relies on the callback does
  // not hear of this claim.
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(GameConfig::SelectingModId, 5);
  EXPECT_EQ(GameConfig::SelectingImportedSong, "") << "the won song is played, not the imported one";
  EXPECT_FALSE(GameConfig::TurnOnBf);
  EXPECT_EQ(GameConfig::listNewSongs, std::vector<int>{2});
  EXPECT_TRUE(SceneLoader::instance()->isLoading);
}

}  // namespace
}  // namespace hymnal::test
