// The gacha scene: the draw, a grab from the press to the reward window, the lever, the
// dismantle popup, the get-token popup and a paid grab cut short.
#include "prizes/claw_crane.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/ads/ad_mediation.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"
#include "platform/signals/signal_hub.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/util/random.h"
#include "prizes/dismantle_popup_controller.h"
#include "prizes/gacha_token_controller.h"
#include "prizes/lever.h"
#include "services/ads_test_support.h"
#include "services/iron_source_manager.h"
#include "services/pending_grab.h"
#include "services/prize_keys.h"
#include "services/signals.h"
#include "shell/launch.h"
#include "shell/scene_loader.h"
#include "shell/toast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace hymnal::test {
namespace {

using platform::SignalHub;
using PrizeBooth::ClawCrane;

// Each threshold belongs to the prize above it: 2.999 is still a background, while 3.0 is already
// an effect. Reading the widths off the table gives 3 for backgrounds, 7 for effects, 45 for note
// skins and 45 for songs, the shares the seeded test below measures.
TEST(ClawCraneDrawTest, TheTableSplitsAtThreeTenAndFiftyFive) {
  const struct {
    float r;
    int type;
  } cases[] = {{0.0f, PrizeKeys::BACKGROUND}, {2.999f, PrizeKeys::BACKGROUND}, {3.0f, PrizeKeys::EFFECT},
               {9.999f, PrizeKeys::EFFECT},   {10.0f, PrizeKeys::NOTE_SKIN},   {54.999f, PrizeKeys::NOTE_SKIN},
               {55.0f, PrizeKeys::SONG},      {100.0f, PrizeKeys::SONG}};
  for (const auto& c : cases) EXPECT_EQ(ClawCrane::PrizeTypeFor(c.r), c.type) << c.r;
}

// A fixed seed makes the 10,000 draws repeatable. For a 45 percent share the standard deviation
// over that many draws is about 0.5 points, so the 1.5 tolerance is roughly three of them.
TEST(ClawCraneDrawTest, SeededDrawsGiveTheTablesShareAndIdsInRange) {
  GameConfig::ResetToDefaults();
  platform::Random::Seed(17);
  constexpr int DRAWS = 10000;
  std::array<int, PrizeKeys::TYPES> count{};
  for (int i = 0; i < DRAWS; ++i) {
    const ClawCrane::Prize p = ClawCrane::Draw();
    // Both ends of the range are valid ids, so a loop over it has to include the high one.
    const auto [low, high] = ClawCrane::IdRange(p.type);
    ASSERT_TRUE(p.id >= low && p.id <= high) << p.type << " " << p.id;
    ++count[static_cast<size_t>(p.type)];
  }
  // Indexed by type number, which is not the order of the draw table: effects follow backgrounds
  // in the table but have the higher number 2, after note skins.
  const std::array<double, PrizeKeys::TYPES> expected{3.0, 45.0, 7.0, 45.0};  // percent by type
  for (size_t t = 0; t < count.size(); ++t)
    EXPECT_NEAR(100.0 * count[t] / DRAWS, expected[t], 1.5) << "type " << t;
  EXPECT_EQ(ClawCrane::IdRange(PrizeKeys::SONG), std::make_pair(0, 12));
  EXPECT_EQ(ClawCrane::IdRange(PrizeKeys::NOTE_SKIN), std::make_pair(0, 43));
}

// Stands in for the reward window: stores the prize at once, as the window does at its reveal,
// and keeps the completion for the test to run.
struct WindowStandIn {
  // Adds up over a whole test, so waiting code compares it with an earlier value instead of with
  // zero.
  int calls = 0;
  int type = -1, id = -1;
  platform::GameObject* shown = nullptr;
  // The grab's completion. Until a test runs it, the crane has not been told that the window
  // closed, so whatever follows the closing is still to come.
  std::function<void()> close;
};

// A test calls Prepare first, then sets tokens, ownership or the last scene, and only then Open.
// Prepare replaces the engine and resets GameConfig, so anything set before it is lost, while the
// scene can only take account of values that are there when it opens.
class GachaSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { GameConfig::ResetToDefaults(); }
  void TearDown() override {
    h.reset();
    GameConfig::ResetToDefaults();
  }

  // A fresh engine with the launch steps done; the scene is not open yet. Ads pay at once, or
  // come from a scripted network when asked.
  void Prepare(bool scriptedAds = false) {
    // The old engine has to go first: a plain assignment from make_unique would build the new
    // harness while the old one was still alive.
    h.reset();
    GameConfig::ResetToDefaults();
    h = std::make_unique<platform::SceneHarness>();
    // The mediation layer owns the fake; this pointer only borrows it so that a test can script
    // availability and fire events. It is set only when scripted ads are asked for.
    if (scriptedAds) fake = &static_cast<FakeAds&>(platform::AdMediation::Install(std::make_unique<FakeAds>()));
    PrepareLaunch();
    IronSourceManager::Instance()->isTest = !scriptedAds;
  }
  void Open(bool withWindow = true) {
    h->Open("GachaScene");
    h->Frames(1);
    crane = h->Get<ClawCrane>("ClawCrane");
    ASSERT_NE(crane, nullptr);
    if (withWindow)
      crane->showReward = [this](platform::GameObject* o, std::function<void()> done, int type, int id) {
        ++window.calls;
        window.type = type;
        window.id = id;
        window.shown = o;
        window.close = std::move(done);
        Store().SetInt(PrizeKeys::OwnedKey(type, id), 1);
      };
  }
  platform::Prefs& Store() { return h->engine().prefs(); }
  // The balance lives both in GameConfig and in the store, and tests check the two separately, so
  // both start out equal.
  void SetTokens(int n) {
    GameConfig::GachaToken = n;
    Store().SetInt(StoredKeys::GACHA_TOKEN, n);
  }
  // Seeds the generator so that the next draw gives a prize of that type; returns its id.
  int NextDrawIs(int type) {
    for (unsigned seed = 1;; ++seed) {
      platform::Random::Seed(seed);
      const ClawCrane::Prize p = ClawCrane::Draw();
      if (p.type != type) continue;
      platform::Random::Seed(seed);
      return p.id;
    }
  }
  // Makes whatever is drawn next a duplicate, without knowing its id beforehand.
  void OwnEverything() {
    for (int type = 0; type < PrizeKeys::TYPES; ++type) {
      const auto [low, high] = ClawCrane::IdRange(type);
      for (int id = low; id <= high; ++id) Store().SetInt(PrizeKeys::OwnedKey(type, id), 1);
    }
  }
  void Press() {
    ASSERT_TRUE(h->Click("Canvas/moveDownButton"));
    h->Frames(1);
  }
  // Runs the grab until the window opens; false if it never does.
  bool UntilWindow(double seconds = 12.0) {
    // Steps in tenths of a second and stops at the first one in which the window has opened, so
    // the caller sees the state close to the opening and not 12 seconds later.
    const int before = window.calls;
    for (double t = 0.0; t < seconds && window.calls == before; t += 0.1) h->Seconds(0.1);
    return window.calls > before;
  }
  // False for a missing object as well as for one hidden by itself or by a parent, so a mistyped
  // path also reads as hidden.
  bool Shown(const std::string& path) {
    platform::GameObject* o = h->Find(path);
    return o && o->activeInHierarchy();
  }
  // A missing text yields a string that holds the path, so a failed comparison names the object
  // instead of crashing on null.
  std::string TextOf(const std::string& path) {
    auto* t = h->Get<platform::Text>(path);
    return t ? t->text : "<no text at " + path + ">";
  }
  int Events(const std::string& id) { return CountEvents(h->dataDir(), id); }
  // Empty when no paid grab is waiting to be finished, which lets tests use the result both as a
  // condition and in a comparison.
  std::optional<PendingGrab::Grab> Pending() { return PendingGrab::Read(); }

  std::unique_ptr<platform::SceneHarness> h;
  // Belongs to the open scene, so it is valid only until another scene is opened; Open fetches it
  // again.
  ClawCrane* crane = nullptr;
  WindowStandIn window;
  FakeAds* fake = nullptr;
};

// Entered through the switcher, the scene lowers its overlay and offers only the way back to
// where the player came from; the menu button carries the new-songs badge.
TEST_F(GachaSceneTest, TheWayOutLeadsWhereThePlayerCameFrom) {
  const struct {
    const char* from;
    const char* button;
    const char* hidden;
  } cases[] = {{"SelectMod", "Canvas/btnMenu", "Canvas/btnBack"},
               {"PlayScene", "Canvas/btnBack", "Canvas/btnMenu"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    Prepare();
    // Has to be set before the load, because the scene picks its exit button from it and then
    // writes its own name there, as the check after the load shows.
    GameConfig::LastScene = c.from;
    GameConfig::listNewSongs = {3};
    SceneLoader::instance()->LoadScene("GachaScene");
    h->Seconds(1.5);
    ASSERT_EQ(h->engine().activeSceneName(), "GachaScene");
    EXPECT_FALSE(SceneLoader::instance()->isLoading);
    EXPECT_EQ(GameConfig::LastScene, "GachaScene");
    EXPECT_TRUE(Shown(c.button));
    EXPECT_FALSE(Shown(c.hidden));
    // The badge is a child of the menu button, so it cannot show in the PlayScene case, where that
    // button is hidden.
    if (std::string(c.from) == "SelectMod") {
      EXPECT_TRUE(Shown("Canvas/btnMenu/newSongNotiImg"));
    }
    ASSERT_TRUE(h->Click(c.button));
    h->Seconds(1.5);
    EXPECT_EQ(h->engine().activeSceneName(), c.from);
  }
}

// Keys alone: Space grabs, Enter claims what the reward window shows, Escape leaves by the way
// the player came.
TEST_F(GachaSceneTest, KeysGrabClaimAndLeave) {
  Prepare();
  GameConfig::LastScene = "SelectMod";
  SetTokens(10);
  Open(false);
  const int id = NextDrawIs(PrizeKeys::NOTE_SKIN);
  // Note skin 0 counts as owned from the start, so clearing the key makes the prize new whatever
  // id came up, and the later check for 1 proves that the window stored it.
  Store().SetInt(StoredKeys::NoteUnlock(id), 0);
  h->Tap(platform::Key::Space);
  h->Frames(1);
  EXPECT_TRUE(crane->grabRoutine.IsRunning());
  EXPECT_EQ(GameConfig::GachaToken, 0);
  h->Seconds(8.0);
  ASSERT_TRUE(Shown("Canvas/rewardWindow/btnClaim"));
  // The same key does two different things here: the first Escape is taken by the window and
  // leaves the scene open, the second reaches the scene and leaves it.
  h->Tap(platform::Key::Escape);  // claims: the window takes the keys while it shows
  h->Frames(2);
  EXPECT_EQ(h->engine().activeSceneName(), "GachaScene");
  auto* window = h->Get<platform::CanvasGroup>("Canvas/rewardWindow");
  ASSERT_NE(window, nullptr);
  // The window is judged by its canvas group, because dismissing it does not have to deactivate
  // its object.
  EXPECT_FALSE(window->blocksRaycasts);  // dismissed
  EXPECT_EQ(Store().GetInt(StoredKeys::NoteUnlock(id)), 1);
  h->Tap(platform::Key::Escape);
  h->Seconds(1.5);
  EXPECT_EQ(h->engine().activeSceneName(), "SelectMod");
}

// The price is 10, so 10 tokens drop to 0 at the press itself, in memory, in the store and on the
// counter. The cost turns red because 0 no longer covers another grab.
TEST_F(GachaSceneTest, AGrabWithTheLastTenTokensTurnsTheCostRedAndRecordsThePrize) {
  Prepare();
  SetTokens(10);
  Open();
  EXPECT_EQ(TextOf("Canvas/txtCost"), "cost:  <color=green>10");
  const int id = NextDrawIs(PrizeKeys::NOTE_SKIN);
  Press();
  EXPECT_EQ(GameConfig::GachaToken, 0);
  EXPECT_EQ(Store().GetInt(StoredKeys::GACHA_TOKEN), 0);
  EXPECT_EQ(TextOf("Canvas/txtCost"), "cost:  <color=red>10");
  EXPECT_EQ(TextOf("Canvas/tokenCounter/txtTokens"), "0");
  // The record is written with the payment, long before the claw lands. Its last field marks a
  // duplicate, and id 0 is the one note skin already owned in a fresh store.
  EXPECT_EQ(Pending(), (PendingGrab::Grab{PrizeKeys::NOTE_SKIN, id, id == 0}));
  EXPECT_EQ(crane->rewardType, PrizeKeys::NOTE_SKIN);
  EXPECT_EQ(crane->rewardId, id);
}

// A press mid-grab is counted but costs nothing; a press without the tokens opens the get-token
// popup, whose ad pays 15.
TEST_F(GachaSceneTest, PressesDuringAGrabOrWithoutTokensCostNothing) {
  // The balance runs 25, 15 after the first grab, 5 after the second, then stays at 5 because the
  // third paid press is refused, and ends at 20 once the ad adds 15.
  Prepare();
  SetTokens(25);
  Open();
  Press();
  h->Seconds(0.3);
  Press();
  h->Seconds(0.3);
  Press();
  EXPECT_EQ(GameConfig::GachaToken, 15);
  EXPECT_EQ(Events("click_ScrollGacha"), 3);
  ASSERT_TRUE(UntilWindow());
  // Running the completion ends the grab; before that, a further press would still count as one
  // made during it.
  window.close();
  h->Frames(1);

  Press();
  EXPECT_EQ(GameConfig::GachaToken, 5);
  ASSERT_TRUE(UntilWindow());
  window.close();
  h->Frames(1);
  EXPECT_FALSE(Shown("Canvas/getTokenPopup"));
  Press();
  EXPECT_EQ(GameConfig::GachaToken, 5);
  // Still two: the refused press opened the popup without starting a grab.
  EXPECT_EQ(window.calls, 2);
  EXPECT_TRUE(Shown("Canvas/getTokenPopup"));
  ASSERT_TRUE(h->Click("Canvas/getTokenPopup/card/btnGetToken"));
  h->Frames(1);
  EXPECT_FALSE(Shown("Canvas/getTokenPopup"));
  EXPECT_EQ(GameConfig::GachaToken, 20);
  EXPECT_EQ(Store().GetInt(StoredKeys::GACHA_TOKEN), 20);
  EXPECT_EQ(Events("reward_ads_show_get_token"), 1);
}

TEST_F(GachaSceneTest, AGetTokenVideoWithoutItsRewardPaysNothing) {
  const struct {
    const char* name;
    bool available;
    std::string line;
  } cases[] = {{"closed early", true, GachaTokenController::WATCH_TO_GET}, {"no ad", false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(true);
    Open();
    fake->rewardedAvailable = c.available;
    fake->interstitialReady = c.available;  // without a video the facade offers an interstitial
    ASSERT_TRUE(h->Click("Canvas/tokenCounter"));
    h->Frames(1);
    ASSERT_TRUE(Shown("Canvas/getTokenPopup"));
    ASSERT_TRUE(h->Click("Canvas/getTokenPopup/card/btnGetToken"));
    // Only the close event fires, with no reward event before it, which is how a video stopped
    // early looks to the facade.
    if (c.available) fake->events.rewardedVideoClosed.Fire();
    h->Seconds(0.5);
    // No tokens were set in this test, so 5 is the balance a fresh launch starts with.
    EXPECT_EQ(GameConfig::GachaToken, 5);
    EXPECT_TRUE(Shown("Canvas/getTokenPopup"));
    EXPECT_EQ(Toast::Current(), c.line);
    ASSERT_TRUE(h->Click("Canvas/getTokenPopup/card/btnClose"));
    h->Frames(1);
    EXPECT_FALSE(Shown("Canvas/getTokenPopup"));
    // Waits until the toast has run its time, so the next case does not read the line left by this
    // one.
    h->Seconds(Toast::SECONDS);
  }
}

TEST_F(GachaSceneTest, ANewPrizeJoinsItsListAtTheLandingBeforeTheWindow) {
  Prepare();
  SetTokens(10);
  Open();
  const int id = NextDrawIs(PrizeKeys::BACKGROUND);
  // An owned prize would take the duplicate path, where nothing joins the list, and the checks
  // below would fail for the wrong reason.
  ASSERT_NE(id, 0) << "background 0 is owned from the start";
  int newItemSignals = 0;
  // Stays at -1 if the signal never fires. A value of 0 shows that it fired while no window had
  // been opened yet, 1 would mean it came after.
  int windowsAtSignal = -1;
  SignalHub::Get<UpdateListNewItemSignal>().AddListener(this, [&] {
    ++newItemSignals;
    windowsAtSignal = window.calls;
  });
  Press();
  ASSERT_TRUE(UntilWindow());
  // The listener holds references to locals of this test, so it has to be removed before they go
  // out of scope.
  SignalHub::Get<UpdateListNewItemSignal>().RemoveListener(this);
  EXPECT_EQ(newItemSignals, 1);
  EXPECT_EQ(windowsAtSignal, 0);
  EXPECT_EQ(GameConfig::listNewBg, std::vector<int>{id});
  EXPECT_EQ(window.type, PrizeKeys::BACKGROUND);
  // The options are indexed by prize type, so entry 0 is the capsule for backgrounds, and its own
  // object is what the window receives.
  EXPECT_EQ(window.shown, crane->options[0].Visualization->gameObject());
  EXPECT_TRUE(crane->options[0].bgReward->gameObject()->activeSelf());
  EXPECT_EQ(crane->options[0].bgReward->sprite->name, "week" + std::to_string(id));

  window.close();
  h->Frames(1);
  EXPECT_FALSE(Pending());
  EXPECT_FALSE(Shown("Canvas/dismanPopup"));
  EXPECT_FALSE(crane->options[0].bgReward->gameObject()->activeSelf());
}

TEST_F(GachaSceneTest, ADuplicateBackgroundRefundsSixtyOnceTheWindowCloses) {
  Prepare();
  SetTokens(10);
  const int id = NextDrawIs(PrizeKeys::BACKGROUND);
  // Ownership is stored before the scene opens and before the press, since the grab decides at
  // payment whether its prize is a duplicate.
  Store().SetInt(StoredKeys::BackgroundUnlock(id), 1);
  Open();
  Press();
  ASSERT_TRUE(UntilWindow());
  EXPECT_TRUE(GameConfig::listNewBg.empty());
  EXPECT_FALSE(Shown("Canvas/dismanPopup"));
  window.close();
  h->Frames(1);
  ASSERT_TRUE(Shown("Canvas/dismanPopup"));
  EXPECT_EQ(TextOf("Canvas/dismanPopup/card/txtDismantleCount"), "+60");
  // The record outlives the window for a duplicate: the refund is still owed until the popup's
  // button pays it, and only then is the record cleared.
  EXPECT_EQ(Pending(), (PendingGrab::Grab{PrizeKeys::BACKGROUND, id, true}));
  ASSERT_TRUE(h->Click("Canvas/dismanPopup/card/btnDismantle"));
  h->Frames(1);
  EXPECT_FALSE(Shown("Canvas/dismanPopup"));
  // 10 tokens less the price of 10, plus the refund of 60.
  EXPECT_EQ(GameConfig::GachaToken, 60);
  EXPECT_EQ(Store().GetInt(StoredKeys::GACHA_TOKEN), 60);
  EXPECT_EQ(TextOf("Canvas/tokenCounter/txtTokens"), "60");
  EXPECT_EQ(TextOf("Canvas/txtCost"), "cost:  <color=green>10");
  EXPECT_FALSE(Pending());
  EXPECT_EQ(Store().GetInt(StoredKeys::BackgroundUnlock(id)), 1);
}

// Wherever the lever took the claw, the grab brings it back to the start corner, front.
TEST_F(GachaSceneTest, TheClawReturnsToTheStartCornerAfterEveryGrab) {
  Prepare();
  SetTokens(20);
  Open();
  // The two drags end at different places, and 20 tokens pay for exactly the two grabs. Pulling
  // left raises position and pulling up raises positionZ, which also makes the claw smaller.
  for (glm::vec2 drag : {glm::vec2(-90.0f, 80.0f), glm::vec2(-60.0f, 20.0f)}) {
    ASSERT_TRUE(h->Drag("Canvas/lever/grip", drag, 1.5));
    EXPECT_GT(crane->position, 0.2f);
    EXPECT_GT(crane->positionZ, 0.05f);
    const float scale = crane->claw->localScale().x;
    EXPECT_LT(scale, 1.0f);
    Press();
    ASSERT_TRUE(UntilWindow());
    EXPECT_EQ(crane->position, 0.0f);
    EXPECT_EQ(crane->positionZ, 0.0f);
    // The numbers are already zero when the window opens; the extra frame lets the claw's
    // transform follow them before it is compared.
    h->Frames(1);
    EXPECT_EQ(crane->claw->localScale().x, 1.0f);
    EXPECT_NEAR(crane->claw->position().x, crane->firstPosition->position().x, 1e-3f);
    window.close();
    h->Frames(1);
  }
}

TEST_F(GachaSceneTest, TheLeverTiltsWithinItsLimitAndSnapsUprightOnRelease) {
  Prepare();
  Open();
  auto* lever = h->Get<PrizeBooth::Lever>("Canvas/lever");
  ASSERT_NE(lever, nullptr);
  EXPECT_EQ(lever->Input(), glm::vec2(0.0f));
  // Hold a long drag to the left and up: the lever leans that way, never far past its limit.
  platform::GameObject* grip = h->Find("Canvas/lever/grip");
  const glm::vec2 from = glm::vec2(grip->transform()->position());
  h->PointerDown(from);
  glm::vec2 input{0.0f};
  // Twenty moves add up to 800 units left and 600 up, 1000 in length, so most of them lie far
  // beyond the lever's reach. The bound is checked after every move, not just at the end.
  for (int step = 1; step <= 20; ++step) {
    h->engine().InjectEvent({platform::InputEventType::PointerMove, platform::Key::None,
                             from + glm::vec2(-40.0f, 30.0f) * static_cast<float>(step)});
    h->Frames(1);
    input = lever->Input();
    EXPECT_LE(glm::length(input), 1.5f);
  }
  // The signs are opposite to the drag: left gives a positive x, up gives a negative y.
  EXPECT_GT(input.x, 0.3f);
  EXPECT_LT(input.y, -0.1f);
  EXPECT_GT(crane->position, 0.0f);
  h->PointerUp(from + glm::vec2(-800.0f, 600.0f));
  h->Frames(1);
  EXPECT_EQ(lever->Input(), glm::vec2(0.0f));
  // With the lever upright the claw must not drift, so the position has to be exactly the same
  // half a second later.
  const float stopped = crane->position;
  h->Seconds(0.5);
  EXPECT_EQ(crane->position, stopped);

  // A flick to the left far past the limit in one event never leans the lever to the right.
  h->PointerDown(from);
  // The second move jumps 250 units in a single event, without the small steps used above. Since
  // left is positive, a lean to the right would show as a negative x.
  for (float x : {-10.0f, -260.0f}) {
    h->engine().InjectEvent(
        {platform::InputEventType::PointerMove, platform::Key::None, from + glm::vec2(x, 0.0f)});
    h->Frames(1);
    EXPECT_GE(lever->Input().x, 0.0f) << x;
  }
  h->PointerUp(from);
}

TEST_F(GachaSceneTest, TheDismantlePopupPaysEachTypesRefund) {
  const struct {
    int type, id, refund;
  } cases[] = {{PrizeKeys::BACKGROUND, 2, 60},
               {PrizeKeys::NOTE_SKIN, 7, 2},
               {PrizeKeys::EFFECT, 4, 25},
               {PrizeKeys::SONG, 5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    Prepare();
    SetTokens(3);
    Open();
    auto* popup = h->Get<PrizeBooth::DismantlePopupController>("Canvas/dismanPopup");
    ASSERT_NE(popup, nullptr);
    popup->Show(c.type, c.id);
    h->Frames(1);
    EXPECT_EQ(TextOf("Canvas/dismanPopup/card/txtDismantleCount"), "+" + std::to_string(c.refund));
    int views = 0;
    // Each visible view adds one, so a sum of 1 proves that the matching view is on and that views
    // from other types are off.
    for (const char* view : {"bgReward", "noteReward", "effectReward", "songReward"})
      views += Shown(std::string("Canvas/dismanPopup/card/prize/") + view);
    EXPECT_EQ(views, 1);
    if (c.type == PrizeKeys::NOTE_SKIN) {
      EXPECT_TRUE(popup->noteReward->HasState("Note7 2 click"));
    }
    if (c.type == PrizeKeys::EFFECT) {
      EXPECT_TRUE(popup->effectReward->HasState("effect4 0"));
    }
    ASSERT_TRUE(h->Click("Canvas/dismanPopup/card/btnDismantle"));
    h->Frames(1);
    // Starting from 3, the four cases end at 63, 5, 28 and 5.
    EXPECT_EQ(GameConfig::GachaToken, 3 + c.refund);
    EXPECT_EQ(Store().GetInt(StoredKeys::GACHA_TOKEN), 3 + c.refund);
    EXPECT_EQ(Store().GetInt(PrizeKeys::OwnedKey(c.type, c.id)), 0) << "dismantling writes no ownership";
  }
}

TEST_F(GachaSceneTest, AnEffectOnShowReplaysOnceASecond) {
  Prepare();
  Open();
  auto* popup = h->Get<PrizeBooth::DismantlePopupController>("Canvas/dismanPopup");
  popup->Show(PrizeKeys::EFFECT, 4);
  auto* effect = h->Get<platform::Animator>("Canvas/dismanPopup/card/prize/effectReward");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->currentState(), "effect4 0");
  // The state restarts at each whole second, so its time never passes one second.
  float longest = 0.0f;
  int restarts = 0;
  float last = 0.0f;
  for (int frame = 0; frame < 30 * 4; ++frame) {
    h->Frames(1);
    // The state's time only runs backwards when the state starts again, so each drop counts as one
    // restart. The 120 frames are four seconds at 30 frames a second, hence four restarts, and the
    // 1.05 limit leaves room for a frame's overshoot.
    if (effect->stateTime() < last) ++restarts;
    last = effect->stateTime();
    longest = std::max(longest, last);
  }
  EXPECT_EQ(restarts, 4);
  EXPECT_LE(longest, 1.05f);
}

// Leaving mid-grab keeps the payment's record; the next entry settles it: a new prize is owned
// and badged, a duplicate is refunded.
TEST_F(GachaSceneTest, AGrabCutShortByLeavingIsSettledAtTheNextEntry) {
  for (bool duplicate : {false, true}) {
    SCOPED_TRACE(duplicate ? "duplicate" : "new");
    Prepare();
    SetTokens(10);
    // Everything is owned before the draw so that any song is a duplicate. In the other case only
    // the drawn id is cleared, which makes it new even if a fresh store already owned it.
    if (duplicate) OwnEverything();
    const int id = NextDrawIs(PrizeKeys::SONG);
    if (!duplicate) Store().SetInt(PrizeKeys::OwnedKey(PrizeKeys::SONG, id), 0);
    Open();
    Press();
    // Long enough for the grab to be under way, too short for it to reach the window.
    h->Seconds(1.5);
    h->Open("SelectMod");
    h->Frames(2);
    EXPECT_EQ(Pending(), (PendingGrab::Grab{PrizeKeys::SONG, id, duplicate}));
    EXPECT_EQ(GameConfig::GachaToken, 0);

    Open();
    EXPECT_FALSE(Pending());
    EXPECT_EQ(Store().GetInt(PrizeKeys::OwnedKey(PrizeKeys::SONG, id)), 1);
    EXPECT_EQ(GameConfig::listNewSongs, duplicate ? std::vector<int>{} : std::vector<int>{id});
    // The grab took all 10 tokens, so only the song refund of 2 can be left, and only for a
    // duplicate.
    EXPECT_EQ(GameConfig::GachaToken, duplicate ? 2 : 0);
    EXPECT_EQ(Store().GetInt(StoredKeys::GACHA_TOKEN), duplicate ? 2 : 0);
    EXPECT_EQ(h->engine().activeSceneName(), "GachaScene");
    // Settled once: another entry changes nothing.
    h->Open("SelectMod");
    Open();
    EXPECT_EQ(GameConfig::GachaToken, duplicate ? 2 : 0);
  }
}

// The scene's own reward window stores a new prize at its reveal together with the end of its
// paid grab, and the grab is over once the window shows.
TEST_F(GachaSceneTest, TheSceneWindowStoresANewPrizeWithTheEndOfItsGrab) {
  Prepare();
  SetTokens(10);
  Open(false);
  const int id = NextDrawIs(PrizeKeys::EFFECT);
  // Makes the effect new whatever id was drawn, so a 1 read later can only come from the window's
  // reveal.
  Store().SetInt(StoredKeys::EffectUnlock(id), 0);
  Press();
  EXPECT_TRUE(Pending());
  h->Seconds(8.0);
  EXPECT_FALSE(crane->grabRoutine.IsRunning());
  EXPECT_EQ(Store().GetInt(StoredKeys::EffectUnlock(id)), 1);
  EXPECT_FALSE(Pending());
  EXPECT_EQ(GameConfig::listNewEffects, std::vector<int>{id});
  EXPECT_TRUE(Shown("Canvas/rewardWindow/btnClaim"));
}

}  // namespace
}  // namespace hymnal::test
