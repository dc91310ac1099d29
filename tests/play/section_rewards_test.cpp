// The section rewards on the Play scene: the draw handed to the slot machine, the reward popup
// it leads to, equipping from it. A fake slot machine records what it is given.
#include "charts/song_resources.h"
#include "platform/ui/image.h"
#include "play/play_test_support.h"
#include "play/prize_draw.h"

#include <set>
#include <utility>

namespace hymnal::test {
namespace {

using namespace PrizeDraw;

// Ownership is written to storage before the scene opens, so the draw can offer just the skins a
// test names. The tests then either go through ShowSlotMachine and inspect the recorded call, or
// use ShowPopup to put chosen prizes straight into the popup.
class SectionRewardsTest : public PlaySceneTest {
 protected:
  // The order here is both types and then both ids, as slotMachineSetData passes them, whereas
  // ShowPopup takes type and id in pairs. All of them are ints, so the compiler won't notice a
  // mix-up.
  struct SetDataCall {
    int type0, type1, id0, id1;
    std::function<void()> onComplete;
  };

  // Every mod and skin owned except the skins named (kind, index), with a fake slot machine.
  void OpenOwningAllBut(const std::set<std::pair<int, int>>& skins) {
    Prepare();
    // With every song owned, no song can be drawn, and the prizes must come from the skins left
    // locked.
    for (const std::string& mod : GameConfig::listSong) SetStored(mod, 1);
    // The position in this array is the kind number looked up in skins. Its order must therefore
    // match the values of BACKGROUND, NOTE_SKIN and HIT_EFFECT, which the callers put in the set.
    const std::pair<const std::string*, int> kinds[] = {{&StoredKeys::BACKGROUND, GameConfig::BgSkin},
                                                        {&StoredKeys::NOTE, GameConfig::NoteSkin},
                                                        {&StoredKeys::EFFECT, GameConfig::EffectSkin}};
    // For the set {NOTE_SKIN, 5} this stores 0 for note skin 5 and 1 for every other skin of the
    // three kinds.
    for (int kind = 0; kind < 3; ++kind)
      for (int i = 0; i < kinds[kind].second; ++i)
        SetStored(StoredKeys::SkinUnlock(*kinds[kind].first, i), skins.count({kind, i}) ? 0 : 1);
    Open();
    // The crane and the callback are put on the controller after Open, since C() has to be the
    // controller of the scene just opened. The crane starts inactive so that a test can tell
    // whether ShowSlotMachine activated it.
    crane = platform::GameObject::Create("craneObject");
    crane->SetActive(false);
    C().craneObject = crane;
    // The completion is kept and not run, which leaves the test to decide when the slot machine
    // finishes. Calls pile up if a test opens the scene more than once, because nothing empties
    // the list.
    C().slotMachineSetData = [this](int t0, int t1, int i0, int i1, std::function<void()> done) {
      calls.push_back({t0, t1, i0, i1, std::move(done)});
    };
  }
  // The popup for the prizes given, as the slot machine's completion would show it.
  void ShowPopup(int type0, int id0, int type1, int id1) {
    // Writing the four reward fields by hand skips the draw, so prizes can be shown that the
    // player already owns.
    C().rewardType0 = type0;
    C().rewardId0 = id0;
    C().rewardType1 = type1;
    C().rewardId1 = id1;
    C().ShowRewardPopup();
  }

  platform::GameObject* crane = nullptr;
  std::vector<SetDataCall> calls;
};

// CARD is built from POPUP and must stay below it: objects at namespace scope are initialised in
// the order they are defined in a file.
const std::string POPUP = "Canvas/popupReward";
const std::string CARD = POPUP + "/card";

TEST_F(SectionRewardsTest, TheDrawGoesToTheSlotMachineWhoseCompletionShowsThePopup) {
  // One skin of each kind is missing and two prizes are drawn, so the outcome varies. The checks
  // below compare the call with the controller's own fields and expect no particular prize.
  OpenOwningAllBut({{BACKGROUND, 6}, {NOTE_SKIN, 3}, {HIT_EFFECT, 9}});
  PlaySceneController& c = C();
  c.ShowSlotMachine();
  // The mod's reward is marked as given while the completion is still pending, before the popup
  // has been shown.
  EXPECT_EQ(Stored(Mod("_reward")), 1);
  ASSERT_EQ(calls.size(), 1u);
  // This reference points into the vector and holds as long as no further call is recorded.
  const SetDataCall& call = calls[0];
  EXPECT_EQ(std::pair(call.type0, call.id0), std::pair(c.rewardType0, c.rewardId0));
  EXPECT_EQ(std::pair(call.type1, call.id1), std::pair(c.rewardType1, c.rewardId1));
  // Type and id are compared together: two prizes may share a type but must not be the same skin.
  EXPECT_NE(std::pair(call.type0, call.id0), std::pair(call.type1, call.id1));
  EXPECT_TRUE(crane->activeSelf());
  EXPECT_FALSE(Shown(POPUP));

  // The first prize is the slot machine's to store; the popup stores the second.
  const std::string secondKey = StoredKeys::SkinUnlock(call.type1 == BACKGROUND  ? StoredKeys::BACKGROUND
                                                       : call.type1 == NOTE_SKIN ? StoredKeys::NOTE
                                                                                 : StoredKeys::EFFECT,
                                                       call.id1);
  // Reading 0 before the completion runs proves that the 1 read afterwards was written by it.
  EXPECT_EQ(Stored(secondKey), 0);
  // Running the stored callback plays the part of the slot machine finishing: it hides the crane,
  // shows the popup and stores the second prize.
  call.onComplete();
  EXPECT_FALSE(crane->activeSelf());
  EXPECT_TRUE(Shown(POPUP));
  EXPECT_EQ(Stored(secondKey), 1);
}

TEST_F(SectionRewardsTest, NothingLeftOrNoSlotMachine) {
  // With everything owned the draw yields NO_PRIZE, and the slot machine must be neither called
  // nor shown.
  OpenOwningAllBut({});
  C().ShowSlotMachine();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(C().rewardType0, NO_PRIZE);
  EXPECT_FALSE(crane->activeSelf());

  // Without a slot machine the draw is made and nothing opens.
  OpenOwningAllBut({{NOTE_SKIN, 5}});
  // The callback is cleared after opening because OpenOwningAllBut installs the fake one.
  C().slotMachineSetData = nullptr;
  C().ShowSlotMachine();
  // A single locked skin makes the draw certain: it has to be the first prize, and the second
  // stays NO_PRIZE.
  EXPECT_EQ(std::pair(C().rewardType0, C().rewardId0), std::pair(NOTE_SKIN, 5));
  EXPECT_EQ(C().rewardType1, NO_PRIZE);
  EXPECT_FALSE(crane->activeSelf());
  EXPECT_FALSE(Shown(POPUP));
}

TEST_F(SectionRewardsTest, ThePopupShowsEachPrizeWithTheFrameAndPreviewOfItsType) {
  struct Case {
    int type0, id0, type1, id1;
  };
  // Each skin type appears once in either slot, a song in the first slot and an empty prize in the
  // second.
  for (const Case& k : {Case{BACKGROUND, 6, NOTE_SKIN, 8}, Case{HIT_EFFECT, 9, NO_PRIZE, 0},
                        Case{SONG, 4, HIT_EFFECT, 2}, Case{NOTE_SKIN, 12, BACKGROUND, 1}}) {
    SCOPED_TRACE(std::to_string(k.type0) + "/" + std::to_string(k.id0) + " " + std::to_string(k.type1) + "/" +
                 std::to_string(k.id1));
    OpenOwningAllBut({});
    // The list is shared by all passes of the loop, so it is emptied to let the song case compare
    // it with exactly one id.
    GameConfig::listNewSongs.clear();
    ShowPopup(k.type0, k.id0, k.type1, k.id1);
    PlaySceneController& c = C();
    EXPECT_TRUE(Shown(POPUP));
    EXPECT_NE(c.popupBg->sprite, nullptr);

    struct Slot {
      int type, id;
      std::string path;
    };
    for (const Slot& s : {Slot{k.type0, k.id0, CARD + "/reward0"}, Slot{k.type1, k.id1, CARD + "/reward1"}}) {
      SCOPED_TRACE(s.path);
      // The last character of the path is the slot number, and the child names repeat it:
      // "reward1" leads to "frame1" and "bgReward1".
      const std::string n = s.path.substr(s.path.size() - 1);
      ASSERT_EQ(Shown(s.path), s.type != NO_PRIZE);
      if (s.type == NO_PRIZE) continue;
      const std::string frame = s.path + "/frame" + n;
      // The prize type is itself the index into listFrameSprite, so the order of the sprites has
      // to follow the type values. Empty slots were skipped above.
      EXPECT_EQ(h->Get<platform::Image>(frame)->sprite, c.listFrameSprite[static_cast<size_t>(s.type)]);
      // These checks also require the previews of the other types to be hidden, so a slot can't
      // show two at once.
      EXPECT_EQ(Shown(frame + "/bgReward" + n), s.type == BACKGROUND);
      EXPECT_EQ(Shown(frame + "/noteReward" + n), s.type == NOTE_SKIN);
      EXPECT_EQ(Shown(frame + "/effectReward" + n), s.type == HIT_EFFECT);
      if (n == "0") {
        EXPECT_EQ(Shown(frame + "/songReward0"), s.type == SONG);
      }
      switch (s.type) {
        case BACKGROUND: EXPECT_NE(h->Get<platform::Image>(frame + "/bgReward" + n)->sprite, nullptr); break;
        // The preview's animator state carries the skin number: note skin 8 must be in "Note8 2
        // click", and hit effect 9 below in "effect9 0".
        case NOTE_SKIN:
          EXPECT_EQ(h->Get<platform::Animator>(frame + "/noteReward" + n)->currentState(),
                    "Note" + std::to_string(s.id) + " 2 click");
          break;
        case HIT_EFFECT:
          EXPECT_EQ(h->Get<platform::Animator>(frame + "/effectReward" + n)->currentState(),
                    "effect" + std::to_string(s.id) + " 0");
          break;
        case SONG:
          EXPECT_NE(c.songReward0->sprite, nullptr);
          EXPECT_EQ(GameConfig::listNewSongs, std::vector<int>{s.id});
          EXPECT_TRUE(Shown("Canvas/btnBack/newSongNotiImg"));  // the new-song badge heard the signal
          break;
      }
    }
    // Every case contains at least one skin, so there is something to equip each time.
    EXPECT_TRUE(Shown(CARD + "/btnEquipt"));
  }
}

TEST_F(SectionRewardsTest, ContinueShowsAfterThreeSecondsAndClosesThePopup) {
  OpenOwningAllBut({});
  ShowPopup(SONG, 3, NO_PRIZE, 0);
  EXPECT_FALSE(Shown(CARD + "/btnEquipt"));  // a song alone gives nothing to equip
  // The two waits bracket the three seconds: the button is hidden at 2.9 and shown at 3.1.
  h->Seconds(2.9);
  EXPECT_FALSE(Shown(CARD + "/btnContinue"));
  h->Seconds(0.2);
  ASSERT_TRUE(Shown(CARD + "/btnContinue"));
  ASSERT_TRUE(h->Click(CARD + "/btnContinue"));
  EXPECT_FALSE(Shown(POPUP));

  // Shown again for a draw of one prize: the earlier prize's parts are gone.
  ShowPopup(NOTE_SKIN, 4, NO_PRIZE, 0);
  // Showing the popup again restarts the wait, so the button from the first showing must be
  // hidden.
  EXPECT_FALSE(Shown(CARD + "/btnContinue"));
  EXPECT_FALSE(Shown(CARD + "/reward0/frame0/songReward0"));
  EXPECT_FALSE(Shown(CARD + "/reward1"));
}

TEST_F(SectionRewardsTest, AWonHitEffectReplaysEverySecondUntilThePopupHides) {
  OpenOwningAllBut({});
  ShowPopup(NOTE_SKIN, 2, HIT_EFFECT, 9);
  PlaySceneController& c = C();
  // Each pass samples the middle of a one-second cycle. The state time reads about 0.5 every time;
  // without the replay it would grow to 1.5 and 2.5.
  for (int second = 0; second < 3; ++second) {
    h->Seconds(0.5);
    EXPECT_NEAR(c.effectReward1->stateTime(), 0.5f, 0.05f) << "second " << second;
    h->Seconds(0.5);
  }
  EXPECT_TRUE(c.previewEffect1.IsRunning());
  c.popupReward->SetActive(false);
  // Waiting longer than one cycle gives the replay loop time to come round again and stop.
  h->Seconds(1.1);
  EXPECT_FALSE(c.previewEffect1.IsRunning());
}

TEST_F(SectionRewardsTest, EquipAppliesBothPrizesInOrder) {
  struct Case {
    int type0, id0, type1, id1;
    int bg, note, effect;  // equipped after
  };
  // When both prizes are of one kind the second wins: note skins 8 and 12 leave 12 equipped. A
  // song changes nothing, and a kind that wasn't won stays at 0.
  for (const Case& k :
       {Case{NOTE_SKIN, 8, NOTE_SKIN, 12, 0, 12, 0}, Case{SONG, 4, BACKGROUND, 5, 5, 0, 0},
        Case{HIT_EFFECT, 9, BACKGROUND, 2, 2, 0, 9}, Case{BACKGROUND, 3, BACKGROUND, 6, 6, 0, 0}}) {
    SCOPED_TRACE(std::to_string(k.type0) + "/" + std::to_string(k.id0) + " " + std::to_string(k.type1) + "/" +
                 std::to_string(k.id1));
    OpenOwningAllBut({});
    ShowPopup(k.type0, k.id0, k.type1, k.id1);
    ASSERT_TRUE(h->Click(CARD + "/btnEquipt"));
    h->Frames(1);
    PlaySceneController& c = C();
    EXPECT_FALSE(Shown(POPUP));
    EXPECT_EQ(std::vector<int>({c.bgIdx, c.noteIdx, c.effectIdx}), std::vector<int>({k.bg, k.note, k.effect}));
    EXPECT_EQ(std::vector<int>({Stored("background"), Stored("note"), Stored("effect")}),
              std::vector<int>({k.bg, k.note, k.effect}));
    // One child means the earlier background was removed and not merely covered, also when two
    // backgrounds were won together.
    ASSERT_EQ(c.bgHolder1->childCount(), 1);
    const std::string& background = c.bgHolder1->GetChild(0)->gameObject()->name;
    EXPECT_EQ(background.find("Week" + std::to_string(k.bg)), 0u) << background;
    // The row is drawn again in the equipped note skin.
    EXPECT_EQ(c.listNoteNeedClick[0]->currentState().rfind("Note" + std::to_string(k.note) + " ", 0), 0u)
        << c.listNoteNeedClick[0]->currentState();
  }
}

TEST_F(SectionRewardsTest, AutoPlayWaitsWhileThePopupShows) {
  OpenOwningAllBut({});
  PlaySceneController& c = C();
  ASSERT_TRUE(h->Click("Canvas/test2/btnAutoPlay"));
  ShowPopup(NOTE_SKIN, 1, NO_PRIZE, 0);
  // The first row's slice (1.8 s) ends; the next row is drawn and waits.
  h->Seconds(3.0);
  // The scene still moves on to the next row, but auto-play is off and the voice silent while the
  // popup is up.
  EXPECT_EQ(c.currentSection, 1);
  EXPECT_FALSE(c.autoPlay);
  EXPECT_FALSE(c.voice->isPlaying());
}

// The whole way on the scene's own slot machine: a claimed draw of two of three note skins is shaken,
// dropped and revealed one by one, each stored at its reveal; the popup then equips the second.
TEST_F(PlaySceneTest, TwoPrizesGoThroughTheSceneSlotMachineIntoThePopup) {
  Prepare();
  for (const std::string& mod : GameConfig::listSong) SetStored(mod, 1);
  const std::pair<const std::string*, int> kinds[] = {{&StoredKeys::BACKGROUND, GameConfig::BgSkin},
                                                      {&StoredKeys::NOTE, GameConfig::NoteSkin},
                                                      {&StoredKeys::EFFECT, GameConfig::EffectSkin}};
  // The key is compared by address, which works because the table holds pointers to the same
  // StoredKeys objects. Note skins 8, 12 and 20 are left locked, so both prizes must be note
  // skins.
  for (const auto& [key, count] : kinds)
    for (int i = 0; i < count; ++i)
      SetStored(StoredKeys::SkinUnlock(*key, i),
                key == &StoredKeys::NOTE && (i == 8 || i == 12 || i == 20) ? 0 : 1);
  Open();
  PlaySceneController& c = C();
  c.ShowSlotMachine();
  ASSERT_TRUE(Shown("Canvas/craneObject"));
  ASSERT_EQ(c.rewardType0, NOTE_SKIN);
  ASSERT_EQ(c.rewardType1, NOTE_SKIN);
  // Which two of the three were drawn varies, so the storage keys are built from the controller's
  // ids after the draw.
  const std::string first = StoredKeys::NoteUnlock(c.rewardId0), second = StoredKeys::NoteUnlock(c.rewardId1);

  ASSERT_TRUE(h->Click("Canvas/craneObject/btnClaim"));  // test ads pay at once
  h->Seconds(1.5);                                       // the shake, then the drop
  EXPECT_EQ(Stored(first), 0);
  h->Seconds(1.5);  // flight, reveal, shine
  EXPECT_EQ(Stored(first), 1);
  EXPECT_EQ(Stored(second), 0);
  // The first claim in the reward window starts the second prize, whose 3 seconds equal the two
  // 1.5 second waits above. The next claim closes the machine and opens the popup.
  ASSERT_TRUE(h->Click("Canvas/craneObject/rewardWindow/btnClaim"));
  h->Seconds(3.0);
  EXPECT_EQ(Stored(second), 1);
  EXPECT_FALSE(Shown(POPUP));
  ASSERT_TRUE(h->Click("Canvas/craneObject/rewardWindow/btnClaim"));
  h->Frames(2);
  EXPECT_FALSE(Shown("Canvas/craneObject"));
  ASSERT_TRUE(Shown(POPUP));

  ASSERT_TRUE(h->Click(CARD + "/btnEquipt"));
  h->Frames(1);
  // Both prizes are note skins and are applied in order, so the second one stays equipped.
  EXPECT_EQ(c.noteIdx, c.rewardId1);
  EXPECT_EQ(Stored(StoredKeys::NOTE), c.rewardId1);
  EXPECT_FALSE(Shown(POPUP));
}

}  // namespace
}  // namespace hymnal::test
