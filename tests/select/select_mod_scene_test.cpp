// The mod selection scene through the headless harness: arrival order and choice, unlocking
// by rewarded ad, play and gacha buttons, the looping preview, the "new" badges and the
// listeners' lifetime.
#include "select/select_mod_item.h"
#include "select/select_mod_layout.h"
#include "select/select_mod_scene_controller.h"

#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/ads/simulated_ads.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/harness/script.h"
#include "platform/input/input.h"
#include "platform/render/image_io.h"
#include "platform/resources/resources.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "services/ads_test_support.h"
#include "services/iron_source_manager.h"
#include "services/signals.h"
#include "services/tokens.h"
#include "shell/face.h"
#include "shell/launch.h"
#include "shell/scene_loader.h"
#include "shell/toast.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

namespace hymnal {
namespace {

using platform::GameObject;
using platform::SignalHub;

// This registration gives the listener test a place to go: a scene holding one bare object that
// subscribes to nothing, so leaving for it shows exactly which listeners the selection scene takes
// with it.
const platform::SceneRegistration ELSEWHERE("SelectTestElsewhere", [] { GameObject::Create("elsewhere"); });

const std::string CONTENT = "Canvas/modList/content/";

// The catalogue's entries in list order (the player's own songs follow them).
std::vector<std::string> ListOrder(platform::SceneHarness& h) {
  std::vector<std::string> names;
  // Reads the order from the scene tree, not from the controller, so it checks what the list
  // really holds. Children without a SelectModItem, such as headings, are skipped, which lets the
  // result be compared directly with GameConfig::listSong.
  for (platform::Transform* child : h.Find("Canvas/modList/content")->transform()->children())
    if (child->gameObject()->GetComponent<SelectModItem>()) names.push_back(child->gameObject()->name);
  return names;
}

// The harness is built with the fixture, but the scene waits until a test calls Open. Between the
// two a test can write to Store, change GameConfig or install other ads, because the scene takes
// these up on arrival.
class SelectModSceneTest : public ::testing::Test {
 protected:
  explicit SelectModSceneTest(platform::HarnessOptions options = {}) : h(std::move(options)) {}

  void SetUp() override {
    // GameConfig and Face keep their state in statics that outlive a test, so they are reset here
    // and again in TearDown. The reset has to come before PrepareLaunch, which sets up the launch
    // state on top of the defaults.
    GameConfig::ResetToDefaults();
    Face::seedFixed = true;
    // Ownership passes to AdMediation and the fixture keeps a plain pointer. The downcast is valid
    // because the object returned is the one just handed in. A test that installs another provider
    // must stop using fake.
    fake = &static_cast<test::FakeAds&>(platform::AdMediation::Install(std::make_unique<test::FakeAds>()));
    PrepareLaunch();  // an empty store: only "hollow hymn blue" is unlocked
  }
  void TearDown() override {
    GameConfig::ResetToDefaults();
    Face::seedFixed = false;
  }

  // Stores the controller in a member instead of returning it, because ASSERT_NE needs a function
  // returning void. Calling Open again looks the controller up anew; a test that reopens the scene
  // through h directly keeps the earlier pointer and must not rely on it.
  void Open() {
    h.Open("SelectMod");
    h.Frames(2);
    controller = h.Get<SelectModSceneController>("SelectModSceneController");
    ASSERT_NE(controller, nullptr);
  }
  // Looks the entry up by path at every call, so it stays correct after the scene has been left
  // and entered again.
  SelectModItem* Item(const std::string& key) { return h.Get<SelectModItem>(CONTENT + key); }
  bool Locked(const std::string& key) { return Item(key)->overlay->activeSelf(); }
  glm::vec4 PanelColour() { return controller->unlockPlayPanel->GetComponent<platform::Image>()->color; }
  int Events(const std::string& id) { return test::CountEvents(h.dataDir(), id); }
  // Comparing two shared_ptr values compares addresses, so the clip checks below hold because
  // loading the same path again yields the same clip object, not merely equal audio.
  std::shared_ptr<platform::AudioClip> Clip(const std::string& path) {
    return platform::Resources::Get().LoadAudio(path);
  }
  const PreviewWindow& Window(const std::string& key) {
    for (const PreviewWindow& w : PreviewWindows())
      if (w.modKey == key) return w;
    // The function returns a reference, so the failure path needs an object that outlives the
    // call. ADD_FAILURE does not stop the test; the caller goes on with this empty window and the
    // test is still reported as failed.
    static const PreviewWindow none;
    ADD_FAILURE() << "no preview window for " << key;
    return none;
  }

  platform::SceneHarness h;
  test::FakeAds* fake = nullptr;
  SelectModSceneController* controller = nullptr;
};

TEST_F(SelectModSceneTest, FirstLaunchListsTheDefaultModFirstChosenAndPreviewing) {
  Open();
  std::vector<std::string> expected = GameConfig::listSong;  // blue is already first
  EXPECT_EQ(ListOrder(h), expected);
  // On a fresh store one entry is free and the others show their lock overlay, so the expected
  // value is simply whether the key differs from the default mod.
  for (const std::string& key : GameConfig::listSong) EXPECT_EQ(Locked(key), key != "hollow hymn blue") << key;
  EXPECT_EQ(GameConfig::LastScene, "SelectMod");

  EXPECT_EQ(controller->selectedItem, "hollow hymn blue");
  EXPECT_EQ(controller->songNameTxt->text, "HOLLOW HYMN BLUE");
  EXPECT_NE(controller->songIcon->sprite, nullptr);
  EXPECT_EQ(controller->songIcon->transform()->rectSize(), controller->songIcon->sprite->size());
  EXPECT_TRUE(controller->btnPlay->activeSelf());
  EXPECT_FALSE(controller->btnUnlock->activeSelf());
  EXPECT_EQ(PanelColour(), SelectModSceneController::PANEL_UNLOCKED);
  EXPECT_EQ(Item("hollow hymn blue")->icon->color, SelectModItem::CHOSEN_ICON);
  EXPECT_EQ(Item("hollow hymn blue")->background()->color, SelectModItem::CHOSEN_BACKGROUND);
  EXPECT_EQ(Item("hollow hymn green")->background()->color, SelectModItem::OTHER_BACKGROUND);
  // The chosen entry shows the ink version of its icon; the details and the switcher's overlay
  // (on the way out) show the picture itself.
  EXPECT_EQ(Item("hollow hymn blue")->icon->sprite, Item("hollow hymn blue")->chosenIcon);
  EXPECT_EQ(Item("hollow hymn green")->icon->sprite, Item("hollow hymn green")->plainIcon);
  EXPECT_EQ(controller->songIcon->sprite, Item("hollow hymn blue")->plainIcon);
  EXPECT_EQ(SceneLoader::instance()->overlayIcon->sprite, Item("hollow hymn blue")->plainIcon);

  EXPECT_EQ(controller->voice->clip(), Clip("Prefabs/Musics/hollow hymn"));
  EXPECT_EQ(controller->inst->clip(), Clip("Prefabs/Musics/hollow hymn bg"));
  EXPECT_TRUE(controller->voice->isPlaying());
  EXPECT_TRUE(controller->inst->isPlaying());
  const PreviewWindow& blue = Window("hollow hymn blue");
  // The slider runs in seconds of the recording, not from 0 to 1, which is why its value can be
  // compared with the voice's time directly further down.
  EXPECT_EQ(controller->sldTime->minValue, blue.startTime);
  EXPECT_EQ(controller->sldTime->maxValue, blue.endTime);
  h.Seconds(1.0);
  // The wide tolerance allows for the frames Open has already played before the second starts. The
  // slider is compared with the voice itself, so its own tolerance can be tighter.
  EXPECT_NEAR(controller->voice->time(), blue.startTime + 1.0, 0.15);
  EXPECT_NEAR(controller->sldTime->value(), controller->voice->time(), 0.05);
}

// Away from the front the preview stands still, and plays on from there on return.
TEST_F(SelectModSceneTest, ThePreviewHoldsWhileTheGameIsAway) {
  Open();
  ASSERT_TRUE(controller->voice->isPlaying());
  // An injected event needs a frame to be handled, hence the single frame before the sources are
  // looked at. The same holds for the Resume below.
  h.engine().InjectEvent({platform::InputEventType::Pause});
  h.Frames(1);
  EXPECT_FALSE(controller->voice->isPlaying());
  EXPECT_FALSE(controller->inst->isPlaying());
  const double at = controller->voice->time();
  h.Seconds(2.0);
  // Exact equality is meant here: two seconds pass and the position may not move at all. The later
  // check then measures from this same position, so a preview that restarted its window on return
  // would fail.
  EXPECT_EQ(controller->voice->time(), at);
  h.engine().InjectEvent({platform::InputEventType::Resume});
  h.Frames(1);
  EXPECT_TRUE(controller->voice->isPlaying());
  EXPECT_TRUE(controller->inst->isPlaying());
  h.Seconds(0.5);
  EXPECT_NEAR(controller->voice->time(), at + 0.5, 0.1);
}

TEST_F(SelectModSceneTest, UnlockedModsComeFirstAndTheLastPlayedIsChosenInView) {
  Store().SetInt("hollow hymn red", 1);
  Store().SetInt("hollow hymn 2D purple", 1);
  GameConfig::SelectingModId = 12;  // "stray echo", still locked, reached by the developer keys
  Open();
  // The unlocked mods are expected first, the default one leading, and the locked ones after them
  // in catalogue order. The loop adds whatever is not among the first three.
  std::vector<std::string> expected = {"hollow hymn blue", "hollow hymn red", "hollow hymn 2D purple"};
  for (const std::string& key : GameConfig::listSong)
    if (key != expected[0] && key != expected[1] && key != expected[2]) expected.push_back(key);
  EXPECT_EQ(ListOrder(h), expected);
  EXPECT_EQ(controller->selectedItem, "stray echo");
  EXPECT_TRUE(controller->btnUnlock->activeSelf());
  EXPECT_EQ(controller->voice->clip(), Clip("Prefabs/Musics/stray echo"));

  // The last entry: scrolled so that it is wholly inside the list's viewport.
  GameObject* list = h.Find("Canvas/modList");
  GameObject* chosen = h.Find(CONTENT + "stray echo");
  // CanvasCentre gives middles, so the edges are the centre plus or minus half the height. With y
  // pointing up, the first check compares the top edges and the second the bottom edges; both must
  // hold for the entry to be wholly visible.
  const float listY = platform::CanvasCentre(list).y, half = list->transform()->rectSize().y * 0.5f;
  const float entryY = platform::CanvasCentre(chosen).y, entryHalf = chosen->transform()->rectSize().y * 0.5f;
  EXPECT_LE(entryY + entryHalf, listY + half);
  EXPECT_GE(entryY - entryHalf, listY - half);
}

TEST_F(SelectModSceneTest, LockedModUnlocksThroughARewardAndOpensThePlayScene) {
  Open();
  ASSERT_TRUE(h.Click(CONTENT + "hollow hymn green"));
  EXPECT_EQ(controller->selectedItem, "hollow hymn green");
  EXPECT_TRUE(controller->btnUnlock->activeSelf());
  EXPECT_FALSE(controller->btnPlay->activeSelf());
  EXPECT_EQ(PanelColour(), SelectModSceneController::PANEL_LOCKED);
  EXPECT_EQ(Item("hollow hymn green")->background()->color, SelectModItem::CHOSEN_BACKGROUND);
  EXPECT_EQ(Item("hollow hymn blue")->icon->color, SelectModItem::OTHER_ICON);
  EXPECT_EQ(Item("hollow hymn blue")->background()->color, SelectModItem::OTHER_BACKGROUND);
  EXPECT_EQ(GameConfig::SelectingModId, 0);  // choosing alone changes nothing

  ASSERT_TRUE(h.Click("Canvas/details/unlockPlayPanel/btnUnlock"));
  ASSERT_EQ(fake->Count("ShowRewardedVideo"), 1);
  // The reward arrives before the close, and the checks wait for both. The next test fires the
  // close alone, so between them they show that it is the reward which unlocks, not the end of the
  // video.
  fake->events.rewardedVideoRewarded.Fire(platform::AdPlacement{});
  fake->events.rewardedVideoClosed.Fire();
  EXPECT_EQ(Store().GetInt("hollow hymn green", 0), 1);
  EXPECT_FALSE(Locked("hollow hymn green"));
  // Unlocking also enters the mod: the selected id moves from 0 to 1, the catalogue index of the
  // green one, and the switcher is already loading without a press on PLAY.
  EXPECT_EQ(GameConfig::SelectingModId, 1);
  EXPECT_EQ(Events("reward_ads_show_unlock_song_hollow hymn green"), 1);
  EXPECT_EQ(controller->unlockPlayPanel->transform()->anchoredPosition(), SelectModSceneController::PANEL_REST);
  EXPECT_TRUE(SceneLoader::instance()->isLoading);

  h.Seconds(0.6);  // the switcher's wait; the interstitial is paced right after the reward
  h.Frames(3);
  EXPECT_EQ(h.engine().activeSceneName(), "PlayScene");
  EXPECT_EQ(GameConfig::SelectedModKey(), "hollow hymn green");
}

TEST_F(SelectModSceneTest, UnlockWithoutARewardChangesNothing) {
  struct Case {
    const char* name;
    bool rewardedReady, interstitialReady, rewardBeforeClose;
    std::string line;  // said to the player
  };
  for (const Case& c : {Case{"video closed early", true, true, false, Toast::WATCH_TO_UNLOCK},
                        Case{"no ad at all", false, false, false, ""}}) {
    SCOPED_TRACE(c.name);
    Open();
    // Availability is set after Open and before the press, so it is the state at the moment of the
    // unlock click that decides between showing a video and doing nothing.
    fake->rewardedAvailable = c.rewardedReady;
    fake->interstitialReady = c.interstitialReady;
    Item("hollow hymn orange")->OnClick();
    controller->OnUnlockClick();
    // Closing is fired just for the case where a video could open. With no ad ready there is
    // nothing to close, and the entry must stay locked without any callback.
    if (c.rewardedReady) fake->events.rewardedVideoClosed.Fire();
    h.Seconds(1.0);
    EXPECT_EQ(Store().GetInt("hollow hymn orange", 0), 0);
    EXPECT_TRUE(Locked("hollow hymn orange"));
    EXPECT_TRUE(controller->btnUnlock->activeSelf());
    EXPECT_EQ(GameConfig::SelectingModId, 0);
    EXPECT_EQ(h.engine().activeSceneName(), "SelectMod");
    EXPECT_EQ(Toast::Current(), c.line);
    // Waiting the toast out checks that it goes away by itself, and also keeps the first case's
    // line from being taken for a message of the second, which expects none.
    h.Seconds(Toast::SECONDS);
    EXPECT_EQ(Toast::Current(), "");
  }
}

TEST_F(SelectModSceneTest, ClosingTheSimulatedVideoBeforeItsEndUnlocksNothingAndSaysWhy) {
  platform::AdSimulationSettings settings;
  // The times are chosen against the waits below: the video fills after 0.5 s and the test waits
  // 1.0 s, then it runs for 3.0 s and is closed after about 2.0 s, well before the reward is due.
  settings.fillDelaySeconds = 0.5f;
  settings.rewardedSeconds = 3.0f;
  platform::AdMediation::Install(std::make_unique<platform::SimulatedAds>(settings));
  Open();
  h.Seconds(1.0);  // the video fills
  ASSERT_TRUE(h.Click(CONTENT + "hollow hymn green"));
  ASSERT_TRUE(h.Click("Canvas/details/unlockPlayPanel/btnUnlock"));
  h.Seconds(2.0);
  ASSERT_TRUE(h.Click("AdPanel/btnClose"));
  h.Frames(2);
  EXPECT_EQ(h.Find("AdPanel"), nullptr);
  EXPECT_EQ(Store().GetInt("hollow hymn green", 0), 0);
  EXPECT_TRUE(Locked("hollow hymn green"));
  EXPECT_EQ(Events("reward_ads_show_unlock_song_hollow hymn green"), 0);
  EXPECT_EQ(Toast::Current(), Toast::WATCH_TO_UNLOCK);
  platform::GameObject* line = h.Find("Toast/band/txtToast");
  ASSERT_NE(line, nullptr);
  // The current text alone would not prove that the player can read it, so the line's object must
  // also be active together with its parents.
  EXPECT_TRUE(line->activeInHierarchy());
  h.Seconds(Toast::SECONDS + 0.1);
  EXPECT_EQ(h.engine().activeSceneName(), "SelectMod");
  EXPECT_EQ(Toast::Current(), "");
}

TEST_F(SelectModSceneTest, PlayAndGachaButtons) {
  Store().SetInt("hollow hymn yellow", 1);
  Open();
  // The gacha keeps the mod last entered; its badge follows the token balance.
  GameObject* badge = h.Find("Canvas/topBar/GachaButton/enoughTokenNoti");
  EXPECT_FALSE(badge->activeSelf());  // 5 tokens
  // The balance is written straight into GameConfig, so the signal is dispatched by hand. The
  // badge must react within the dispatch, as no frame runs before the check: off at 5 tokens, on
  // at 10.
  GameConfig::GachaToken = 10;
  SignalHub::Get<UpdateGachaTokenSignal>().Dispatch();
  EXPECT_TRUE(badge->activeSelf());
  Item("hollow hymn yellow")->OnClick();
  ASSERT_TRUE(h.Click("Canvas/topBar/GachaButton"));
  EXPECT_EQ(Events("click_GachaButton"), 1);
  EXPECT_TRUE(SceneLoader::instance()->isLoading);
  // The yellow mod is chosen and unlocked but was never entered, so going to the gacha must leave
  // the id at 0 and not carry the choice along.
  EXPECT_EQ(GameConfig::SelectingModId, 0);
  h.Seconds(1.0);
  ASSERT_EQ(h.engine().activeSceneName(), "GachaScene");
  // Its way back is the menu button, to here.
  EXPECT_TRUE(h.Find("Canvas/btnMenu")->activeSelf());
  EXPECT_FALSE(h.Find("Canvas/btnBack")->activeSelf());
  ASSERT_TRUE(h.Click("Canvas/btnMenu"));
  h.Seconds(1.0);
  // The scene has been built a second time and controller still points to the object found at the
  // first opening, so the rest of the test goes through h and Item.
  ASSERT_EQ(h.engine().activeSceneName(), "SelectMod");

  // Play takes the chosen, unlocked mod.
  Item("hollow hymn yellow")->OnClick();
  ASSERT_TRUE(h.Click("Canvas/details/unlockPlayPanel/btnPlay"));
  EXPECT_EQ(GameConfig::SelectedModKey(), "hollow hymn yellow");
  h.Seconds(0.6);
  h.Frames(3);
  EXPECT_EQ(h.engine().activeSceneName(), "PlayScene");
}

TEST_F(SelectModSceneTest, SecondEntryRestartsTheSharedRecordingAtItsOwnWindow) {
  Open();
  const PreviewWindow& red = Window("hollow hymn red");
  const PreviewWindow& blue = Window("hollow hymn blue");
  Item("hollow hymn red")->OnClick();
  h.Frames(1);
  auto recording = controller->voice->clip();
  EXPECT_EQ(recording, Clip("Prefabs/Musics/hollow hymn"));
  EXPECT_NEAR(controller->voice->time(), red.startTime, 0.1);
  h.Seconds(0.5);

  // Red and blue share one recording, so this choice changes neither clip. A preview that
  // restarted on a clip change alone would play on from red's position; the checks ask for blue's
  // own start and slider range.
  Item("hollow hymn blue")->OnClick();
  h.Frames(1);
  EXPECT_EQ(controller->voice->clip(), recording);
  EXPECT_EQ(controller->inst->clip(), Clip("Prefabs/Musics/hollow hymn bg"));
  EXPECT_NEAR(controller->voice->time(), blue.startTime, 0.1);
  // Voice and instrumental are two separate sources that must sound as one song, hence a tolerance
  // of 2 ms between them, far tighter than the 0.1 s allowed against the window.
  EXPECT_NEAR(controller->inst->time(), controller->voice->time(), 0.002);
  EXPECT_TRUE(controller->voice->isPlaying());
  EXPECT_TRUE(controller->inst->isPlaying());
  EXPECT_EQ(controller->sldTime->minValue, blue.startTime);
  EXPECT_EQ(controller->sldTime->maxValue, blue.endTime);
}

TEST_F(SelectModSceneTest, PreviewPastTheWindowEndRestartsBothTracksAtItsStart) {
  Open();
  const PreviewWindow& blue = Window("hollow hymn blue");
  // Covers playing across the end and landing far beyond it. In the first case the end comes after
  // 0.05 s, so about 0.25 s of the 0.3 s is spent back at the start of the window, within the 0.5
  // s allowed below.
  for (double jumpTo : {blue.endTime - 0.05, blue.endTime + 20.0}) {
    SCOPED_TRACE(jumpTo);
    controller->voice->SetTime(jumpTo);
    controller->inst->SetTime(jumpTo);
    h.Seconds(0.3);
    EXPECT_GE(controller->voice->time(), blue.startTime);
    EXPECT_LT(controller->voice->time(), blue.startTime + 0.5);
    EXPECT_NEAR(controller->inst->time(), controller->voice->time(), 0.002);
    EXPECT_TRUE(controller->voice->isPlaying());
    EXPECT_TRUE(controller->inst->isPlaying());
  }
}

TEST_F(SelectModSceneTest, NewSongBadgeShowsOnTheFirstVisitOnly) {
  GameConfig::listNewSongs = {3};  // "hollow hymn purple" won as a prize
  Open();
  for (const std::string& key : GameConfig::listSong)
    EXPECT_EQ(Item(key)->imgNewSong->activeSelf(), key == "hollow hymn purple") << key;
  // The list of new songs is emptied on arrival although the badge still shows. The entries
  // therefore keep their badge for this visit, and the next opening finds nothing left to mark.
  EXPECT_TRUE(GameConfig::listNewSongs.empty());

  h.Open("SelectMod");
  h.Frames(2);
  EXPECT_FALSE(Item("hollow hymn purple")->imgNewSong->activeSelf());
}

// The black tint of the chosen entry on its icon must leave a picture, not a black disc: inside
// the icon's circle much stays the entry's yellow around an inked head.
TEST_F(SelectModSceneTest, TheChosenIconReadsUnderItsBlackTint) {
  Store().SetInt("hollow hymn 2D blue", 1);  // unlocked: no lock over its icon, second in the list
  Open();
  for (const std::string& key : {std::string("hollow hymn blue"), std::string("hollow hymn 2D blue")}) {
    SCOPED_TRACE(key);
    ASSERT_NE(Item(key)->chosenIcon, nullptr);
    Item(key)->OnClick();
    h.Frames(2);
    const std::string path = h.dataDir() + "/chosen.png";
    ASSERT_TRUE(h.Screenshot(path));
    platform::Texture shot;
    ASSERT_TRUE(platform::DecodeImage(path, shot, nullptr));
    // Canvas pixels (centre origin, y up, 1080 wide) to the picture's pixels (top-left origin).
    const float scale = static_cast<float>(shot.width) / 1080.0f;
    // Scaling and then adding half the picture's size moves the origin to the corner, with y still
    // negative downwards; the sign is turned where the row is computed. In a 540 by 960 shot the
    // scale is 0.5, so canvas point (100, 200) becomes (320, -380), which is column 320, row 380.
    const glm::vec2 centre =
        platform::CanvasCentre(Item(key)->icon->gameObject()) * scale + glm::vec2(shot.width, -shot.height) * 0.5f;
    // The radius is 56 of the icon's 66 canvas pixels, leaving a margin so that its edge and what
    // lies around it do not enter the counts.
    const int radius = static_cast<int>(56.0f * scale);  // the icon is 132 canvas pixels across
    int inked = 0, background = 0, inside = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        if (dx * dx + dy * dy > radius * radius) continue;
        const int x = static_cast<int>(centre.x) + dx, y = static_cast<int>(-centre.y) + dy;
        // The bounds are asserted before the index is formed, because an icon scrolled partly off
        // the picture would otherwise read outside the pixel buffer. Pixels lie row by row with
        // four bytes each.
        ASSERT_TRUE(x >= 0 && y >= 0 && x < shot.width && y < shot.height);
        const uint8_t* px = &shot.rgba[(static_cast<size_t>(y) * static_cast<size_t>(shot.width) + x) * 4];
        ++inside;
        // The two classes cannot overlap: inked needs red below 160, background needs it above
        // 200. Shades between them count towards inside alone, so neither share is inflated by
        // blended edges.
        if (px[0] < 160 && px[1] < 160) ++inked;                     // far darker than the yellow
        if (px[0] > 200 && px[1] > 160 && px[2] < 60) ++background;  // the chosen yellow
      }
    EXPECT_GT(inked, inside / 5);
    EXPECT_GT(background, inside / 5);
  }
}

// The balance in the top bar, as the scene dump shows it: the stored count on arrival, and
// every change through the token owner at once, without a frame in between.
TEST_F(SelectModSceneTest, TheTokenCounterShowsTheBalanceAndFollowsItsChanges) {
  Store().SetInt(StoredKeys::GACHA_TOKEN, 37);
  // SetUp has already run PrepareLaunch on the store before 37 was written, so it runs again to
  // load the stored balance as a real start would.
  PrepareLaunch();
  Open();
  auto shown = [this] {
    // A new dump is taken at every call, which lets the lambda see a change with no frame run in
    // between. It answers the shown text, "hidden" if the counter is inactive, or "absent" if the
    // dump has no such object, so a failure tells which it was.
    const nlohmann::json dump = nlohmann::json::parse(h.Dump());
    for (const auto& o : dump["objects"])
      if (o["path"] == "Canvas/topBar/tokenCounter")
        return o["activeInHierarchy"].get<bool>() ? o["components"]["TokenCounter"]["shown"].get<std::string>()
                                                  : "hidden";
    return std::string("absent");
  };
  EXPECT_EQ(shown(), "37");
  Tokens::Add(5);
  EXPECT_EQ(shown(), "42");
  EXPECT_TRUE(Tokens::TrySpend(10));
  EXPECT_EQ(shown(), "32");
  // A refused spend must leave the balance alone: 37 + 5 = 42, less 10 is 32, and asking for 100
  // keeps it at 32.
  EXPECT_FALSE(Tokens::TrySpend(100));
  EXPECT_EQ(shown(), "32");
}

TEST_F(SelectModSceneTest, ListenersLeaveWithTheScene) {
  // The signals are global, so listeners may exist before the scene opens. The counts are taken
  // beforehand and compared as differences, in the same signal order throughout.
  auto counts = [] {
    return std::vector<size_t>{SignalHub::Get<UpdateUISignal>().listenerCount(),
                               SignalHub::Get<OnUnlockPlayPanelHide>().listenerCount(),
                               SignalHub::Get<OnSelectModItemClick>().listenerCount(),
                               SignalHub::Get<OnModItemPlayBgMusic>().listenerCount(),
                               SignalHub::Get<UpdateGachaTokenSignal>().listenerCount()};
  };
  const std::vector<size_t> before = counts();
  Open();
  const std::vector<size_t> open = counts();
  const size_t mods = GameConfig::listSong.size();
  // The first two signals gain one listener per mod, the next two gain one each and the token
  // signal gains two. With 13 mods and nothing there before, that is 13, 13, 1, 1, 2. A new
  // subscription in the scene has to be added here.
  EXPECT_EQ(open, (std::vector<size_t>{before[0] + mods, before[1] + mods, before[2] + 1, before[3] + 1,
                                       before[4] + 2}));
  h.Open("SelectTestElsewhere");
  h.Frames(1);
  EXPECT_EQ(counts(), before);
}

TEST_F(SelectModSceneTest, PreviewWindowsLieInsideTheirRecordings) {
  // The sizes are asserted first because the loop indexes listSong with positions of the preview
  // table. The two lists must stay in the same order, one window per mod.
  ASSERT_EQ(PreviewWindows().size(), GameConfig::listSong.size());
  for (size_t i = 0; i < PreviewWindows().size(); ++i) {
    const PreviewWindow& w = PreviewWindows()[i];
    SCOPED_TRACE(w.modKey);
    EXPECT_EQ(w.modKey, GameConfig::listSong[i]);
    auto voice = Clip("Prefabs/Musics/" + GameConfig::ChartKey(w.modKey));
    auto bg = Clip("Prefabs/Musics/" + GameConfig::ChartKey(w.modKey) + " bg");
    ASSERT_NE(voice, nullptr);
    ASSERT_NE(bg, nullptr);
    EXPECT_GE(w.startTime, 0.0f);
    EXPECT_GT(w.endTime - w.startTime, 8.0f);
    // Both tracks play over the same window, so it has to end before the shorter of the two does.
    EXPECT_LT(w.endTime, std::min(voice->length(), bg->length()));
    // Variants of one recording preview different parts of it.
    for (size_t j = 0; j < i; ++j)
      if (GameConfig::ChartKey(PreviewWindows()[j].modKey) == GameConfig::ChartKey(w.modKey)) {
        EXPECT_NE(PreviewWindows()[j].startTime, w.startTime) << PreviewWindows()[j].modKey;
      }
  }
}

// Up and Down step through the list in its shown order as taps would, stopping at its ends,
// and the list follows the choice.
TEST_F(SelectModSceneTest, UpAndDownChooseTheNeighbourAndTheListFollows) {
  using platform::Key;
  Open();
  const std::vector<std::string> order = ListOrder(h);
  h.Tap(Key::Up);  // already the first
  EXPECT_EQ(controller->selectedItem, order.front());
  h.Tap(Key::Down);
  // The order was read from the scene before the keys, so this ties the step to the list as
  // displayed and not to the catalogue's numbering.
  EXPECT_EQ(controller->selectedItem, order[1]);
  EXPECT_EQ(controller->voice->clip(), Clip("Prefabs/Musics/" + GameConfig::ChartKey(order[1])));
  EXPECT_TRUE(controller->voice->isPlaying());
  EXPECT_EQ(Item(order[1])->background()->color, SelectModItem::CHOSEN_BACKGROUND);
  EXPECT_EQ(Item(order[0])->background()->color, SelectModItem::OTHER_BACKGROUND);
  for (size_t i = 0; i < order.size(); ++i) h.Tap(Key::Down);  // one more than the list holds
  // From the second entry, 13 mods need 11 steps to reach the last; the remaining two presses hit
  // the end and must neither wrap round nor clear the choice.
  EXPECT_EQ(controller->selectedItem, order.back());
  h.Frames(1);
  GameObject* list = h.Find("Canvas/modList");
  GameObject* chosen = h.Find(CONTENT + order.back());
  const float listBottom = platform::CanvasCentre(list).y - list->transform()->rectSize().y * 0.5f;
  EXPECT_GE(platform::CanvasCentre(chosen).y - chosen->transform()->rectSize().y * 0.5f, listBottom);
  h.Tap(Key::Up);
  EXPECT_EQ(controller->selectedItem, order[order.size() - 2]);
}

TEST_F(SelectModSceneTest, EnterAndSpacePressTheButtonShown) {
  using platform::Key;
  for (Key key : {Key::Return, Key::Space}) {
    SCOPED_TRACE(platform::KeyName(key));
    // Both rounds share one fake, so its recorded calls are cleared; otherwise the second key
    // would start with a count of 1 from the first.
    fake->calls.clear();
    fake->rewardedAvailable = true;
    Open();
    ASSERT_TRUE(h.Click(CONTENT + "hollow hymn green"));  // locked: UNLOCK shows
    h.Tap(key);
    EXPECT_EQ(fake->Count("ShowRewardedVideo"), 1);
    // The opened event is fired by hand to put the game in the state of a showing ad. Until the
    // closed event the key must not ask for a second video, so the count stays at 1.
    fake->events.rewardedVideoOpened.Fire();
    h.Tap(key);  // the ad is showing: the keys wait
    EXPECT_EQ(fake->Count("ShowRewardedVideo"), 1);
    fake->events.rewardedVideoClosed.Fire();  // closed early: no unlock
    h.Frames(1);
    ASSERT_TRUE(h.Click(CONTENT + "hollow hymn blue"));
    h.Tap(key);
    h.Seconds(0.6);
    h.Frames(3);
    EXPECT_EQ(h.engine().activeSceneName(), "PlayScene");
    EXPECT_EQ(GameConfig::SelectedModKey(), "hollow hymn blue");
  }
}

TEST_F(SelectModSceneTest, EscapeAsksBeforeQuitting) {
  using platform::Key;
  Open();
  GameObject* popup = h.Find("Canvas/popupQuit");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->activeSelf());
  h.Tap(Key::Escape);
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(h.Get<platform::Text>("Canvas/popupQuit/card/txtTitle")->text, "Quit Hymnal?");
  // Escape toggles: the first press opens the popup and the second cancels it. The Cancel button
  // is then checked separately, and neither way may raise the quit request.
  h.Tap(Key::Escape);  // Cancel
  EXPECT_FALSE(popup->activeSelf());
  h.Tap(Key::Escape);
  ASSERT_TRUE(popup->activeSelf());
  ASSERT_TRUE(h.Click("Canvas/popupQuit/card/btnCancel"));
  EXPECT_FALSE(popup->activeSelf());
  h.Frames(2);
  EXPECT_FALSE(h.engine().quitRequested());
  EXPECT_EQ(h.engine().activeSceneName(), "SelectMod");

  h.Tap(Key::Escape);
  const std::string chosen = controller->selectedItem;
  // Up, Down and Return normally act on the list, so while the popup is open the keys have to go
  // to it alone. Return then means Quit here, not PLAY.
  h.Tap(Key::Down);  // the list behind the popup keeps its choice
  EXPECT_EQ(controller->selectedItem, chosen);
  h.Tap(Key::Return);  // Quit
  EXPECT_TRUE(h.engine().quitRequested());
}

// Without any resources the scene still opens: entries without pictures, a silent preview.
class SelectModWithoutResourcesTest : public SelectModSceneTest {
 protected:
  SelectModWithoutResourcesTest() : SelectModSceneTest(EmptyResources()) {}
  // It has to be static, since it is called to build the base class's argument before this object
  // exists. Creating the directory does nothing if an earlier run left it there.
  static platform::HarnessOptions EmptyResources() {
    platform::HarnessOptions options;
    options.resourceDir = (std::filesystem::temp_directory_path() / "hymnal-select-no-resources").string();
    std::filesystem::create_directories(options.resourceDir);
    return options;
  }
};

TEST_F(SelectModWithoutResourcesTest, MissingRecordingLeavesASilentPreview) {
  Open();
  EXPECT_EQ(controller->selectedItem, "hollow hymn blue");
  EXPECT_EQ(controller->voice->clip(), nullptr);
  EXPECT_EQ(controller->inst->clip(), nullptr);
  // A second passes so that the preview's updates run with no clip at all; the sources must stay
  // stopped and the slider at its start.
  h.Seconds(1.0);
  EXPECT_FALSE(controller->voice->isPlaying());
  EXPECT_EQ(controller->sldTime->normalizedValue(), 0.0f);
}

}  // namespace
}  // namespace hymnal
