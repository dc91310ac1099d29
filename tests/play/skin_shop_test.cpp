// The skin shop of the Play scene: browsing order, stepping, badges, buying and selecting.
#include "platform/signals/signal_hub.h"
#include "platform/storage/prefs.h"
#include "platform/ui/toggle.h"
#include "play/play_test_support.h"
#include "play/skin_order.h"
#include "services/signals.h"
#include "shell/toast.h"

#include <stdlib.h>
#include <array>
#include <set>

namespace hymnal::test {
namespace {

namespace fs = std::filesystem;

TEST(SkinOrderTest, SelectedFirstThenOwnedAscendingThenLockedDescending) {
  // In the first case skin 2 is selected and comes first, then the other owned skins 0 and 5 going
  // up, then the locked 6, 4, 3 and 1 going down. The second case selects a skin that isn't owned:
  // 3 still leads and isn't repeated among the locked ones.
  const struct {
    int count, selected;
    std::set<int> owned;
    std::vector<int> order;
  } cases[] = {
      {7, 2, {0, 2, 5}, {2, 0, 5, 6, 4, 3, 1}},
      {7, 3, {0}, {3, 0, 6, 5, 4, 2, 1}},
      {4, 0, {0}, {0, 3, 2, 1}},
      {4, 3, {0, 1, 2, 3}, {3, 0, 1, 2}},
      {1, 0, {0}, {0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SkinOrder::BrowsingOrder(c.count, c.selected, [&c](int i) { return c.owned.count(i) > 0; }), c.order)
        << c.count << " skins, selected " << c.selected;
  }
}

TEST(SkinOrderTest, StoredIndexOutsideTheSkinsFallsBackToZero) {
  // With 7 skins the valid indices are 0 to 6, so 6 is kept while 7 and -1, just outside either
  // end, become 0.
  const struct { int stored, expected; } cases[] = {{0, 0}, {6, 6}, {7, 0}, {-1, 0}, {1000, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(SkinOrder::CheckedIndex(c.stored, 7, "background"), c.expected) << c.stored;
}

const std::string SHOP = "Canvas/skinCanvas";
const std::string BG = SHOP + "/bgPage";
const std::string NOTES = SHOP + "/notePage";

// The helpers run one frame after each click so that the checks see its effect. A fatal assertion
// inside a helper ends that helper alone, and the test that called it goes on.
class SkinShopTest : public PlaySceneTest {
 protected:
  void OpenShop() {
    ASSERT_TRUE(h->Click("Canvas/btnSkin"));
    h->Frames(1);
    ASSERT_TRUE(Shown(SHOP));
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(h->Click(path)) << path;
    h->Frames(1);
  }
  // Buy button, select button, "selected" label of a page.
  std::array<bool, 3> Actions(const std::string& page, const std::string& kind) {
    // The kind is the suffix in the object names, "Bg" or "Note", and has to fit the page passed
    // with it.
    return {Shown(page + "/btnUnlock" + kind), Shown(page + "/btnSelect" + kind),
            Shown(page + "/select" + kind + "Text")};
  }
  // An empty holder gives an empty name, so a check for a "Week" prefix fails normally instead of
  // reading a child that doesn't exist.
  std::string FirstChild(platform::Transform* holder) {
    return holder->childCount() ? holder->GetChild(0)->gameObject()->name : "";
  }
  // The live balance and the stored one are set together, because the purchase tests check both.
  void SetTokens(int n) {
    GameConfig::GachaToken = n;
    SetStored(StoredKeys::GACHA_TOKEN, n);
  }
};

using Buttons = std::array<bool, 3>;
// Each constant has exactly one true entry. Comparing whole arrays therefore also checks that the
// other two elements are hidden.
const Buttons BUY{true, false, false}, SELECT{false, true, false}, SELECTED{false, false, true};

TEST_F(SkinShopTest, TheShopOpenedAtOnceLeavesTheFiguresToLoad) {
  Prepare();
  // The scene is opened through h with a single frame, so the shop opens before CHARACTER_DELAY
  // has passed. The figures must still load behind it.
  h->Open("PlayScene");
  h->Frames(1);
  OpenShop();
  h->Seconds(PlaySceneController::CHARACTER_DELAY + 0.2f);
  EXPECT_NE(C().charAnim, nullptr);
  EXPECT_GT(C().charHolder->childCount(), 0);
}

TEST_F(SkinShopTest, SteppingWrapsThroughTheOrderAndShowsTheRightButtons) {
  Prepare();
  SetStored(StoredKeys::BACKGROUND, 2);
  // Skin 0 isn't marked here, yet the order and the SELECT button below show it as owned.
  for (int owned : {2, 5}) SetStored(StoredKeys::BackgroundUnlock(owned), 1);
  Open();
  OpenShop();
  EXPECT_EQ(Events("click_Shop"), 1);
  EXPECT_EQ(C().listBgSorted, (std::vector<int>{2, 0, 5, 6, 4, 3, 1}));
  EXPECT_EQ(Actions(BG, "Bg"), SELECTED);

  // The steps depend on each other, each starting where the last one stopped. Along 2, 0, 5, 6, 4,
  // 3, 1 they visit 1, 2, 0, 5 and 6, crossing the end of the list in both directions.
  const struct {
    const char* button;
    int viewing;
    Buttons buttons;
  } steps[] = {
      {"btnPrevBg", 1, BUY},       // -1 from the first position: the last entry
      {"btnNextBg", 2, SELECTED},  // +1 from the last: the selected skin again
      {"btnNextBg", 0, SELECT},   {"btnNextBg", 5, SELECT}, {"btnNextBg", 6, BUY},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.button + std::string(" to ") + std::to_string(s.viewing));
    Tap(BG + "/" + s.button);
    EXPECT_EQ(C().viewingBg, s.viewing);
    EXPECT_EQ(Actions(BG, "Bg"), s.buttons);
    const bool locked = s.buttons == BUY;
    EXPECT_EQ(Shown(BG + "/previewRoom/preview/lock"), locked);
    const std::string caption = TextOf(BG + "/txtViewing");
    // The caption counts from 1, so viewing skin 6 reads "Background 7 of 7". A find result of 0
    // means the text begins with it.
    EXPECT_EQ(caption.find("Background " + std::to_string(s.viewing + 1) + " of 7"), 0u) << caption;
    EXPECT_NE(caption.find(locked ? "LOCKED" : "OWNED"), std::string::npos) << caption;
    EXPECT_EQ(FirstChild(C().bgHolder2).find("Week" + std::to_string(s.viewing)), 0u) << FirstChild(C().bgHolder2);
    // Stepping has to replace the preview; leftovers of earlier skins would raise the count.
    EXPECT_EQ(C().bgHolder2->childCount(), 1);
  }
  // All five taps are counted, the one on the previous button included.
  EXPECT_EQ(Events("click_ViewNextBackground"), 5);
  EXPECT_EQ(C().bgIdx, 2);  // viewing selects nothing
}

// A background shows in the scene as soon as it is selected; a note skin only on the row's
// arrows once the shop closes.
TEST_F(SkinShopTest, BackgroundSelectionIsImmediateAndNoteSkinOnClose) {
  Prepare();
  SetStored(StoredKeys::BackgroundUnlock(6), 1);
  SetStored(StoredKeys::NoteUnlock(43), 1);
  Open();
  OpenShop();
  Tap(BG + "/btnNextBg");  // 0, 6, 5, ...
  ASSERT_EQ(C().viewingBg, 6);
  Tap(BG + "/btnSelectBg");
  EXPECT_EQ(C().bgIdx, 6);
  EXPECT_EQ(Stored(StoredKeys::BACKGROUND), 6);
  EXPECT_EQ(Actions(BG, "Bg"), SELECTED);
  h->Frames(1);
  EXPECT_EQ(C().bgHolder1->childCount(), 1);
  EXPECT_EQ(FirstChild(C().bgHolder1).find("Week6"), 0u) << FirstChild(C().bgHolder1);

  Tap(SHOP + "/tabNote");
  EXPECT_TRUE(Shown(NOTES));
  EXPECT_FALSE(Shown(BG));
  Tap(NOTES + "/btnNextNote");
  ASSERT_EQ(C().viewingNote, 43);
  Tap(NOTES + "/btnSelectNote");
  EXPECT_EQ(Stored(StoredKeys::NOTE), 43);
  // The same arrow is checked before and after closing: selecting stores skin 43 at once, but the
  // arrow has no states of that skin until the shop closes.
  platform::Animator* arrow = C().listNoteNeedClick[0];
  EXPECT_FALSE(arrow->HasState("Note43 0 click"));
  Tap(SHOP + "/btnSkinBack");
  EXPECT_FALSE(Shown(SHOP));
  EXPECT_TRUE(arrow->HasState("Note43 0 click"));
  h->Seconds(0.3);
  EXPECT_TRUE(arrow->gameObject()->activeInHierarchy());  // the row drawn again
  for (const char* e : {"click_Shop", "click_NoteSkin", "click_SelectBackground", "click_SelectNoteSkin"})
    EXPECT_EQ(Events(e), 1) << e;
}

TEST_F(SkinShopTest, ClosingInVoicePadModeRescalesThePads) {
  Prepare();
  SetStored(StoredKeys::NoteUnlock(11), 1);
  Open();
  // Voice pad mode has to be on before the shop opens, since the pads are what closing must
  // update.
  C().test1Toggle->SetIsOn(true);
  h->Frames(1);
  ASSERT_TRUE(Shown("Canvas/test1"));
  OpenShop();
  Tap(SHOP + "/tabNote");
  Tap(NOTES + "/btnNextNote");  // 0, 11, 43, ...
  Tap(NOTES + "/btnSelectNote");
  Tap(SHOP + "/btnSkinBack");
  h->Seconds(0.3);
  for (int lane = 0; lane < 4; ++lane) {
    platform::Animator* pad = C().listNoteTest1[static_cast<size_t>(lane)];
    EXPECT_EQ(pad->currentState(), "Note11 " + std::to_string(lane) + " click");
    // The pads must carry the new skin and still be at scale 1.6, so changing the skin can't leave
    // them at another size.
    EXPECT_FLOAT_EQ(pad->transform()->localScale().x, 1.6f);
  }
}

TEST_F(SkinShopTest, BuyingNeedsThePriceAndNothingChangesWithout) {
  // The price is 5, so the two balances lie on either side of it: 5 buys and leaves 0, while 4 is
  // refused and stays 4.
  for (int tokens : {5, 4}) {
    SCOPED_TRACE(std::to_string(tokens) + " tokens");
    const bool enough = tokens == 5;
    Prepare();
    SetTokens(tokens);
    int notEnough = 0;
    // The listener refers to a local of this pass, so it is removed at the end of the pass.
    // Otherwise it would outlive the counter and still be registered in the next one.
    platform::SignalHub::Get<NotEnoughTokenSignal>().AddListener(this, [&notEnough] { ++notEnough; });
    Open();
    OpenShop();
    EXPECT_EQ(TextOf(SHOP + "/tokenCounter/txtTokens"), std::to_string(tokens));
    Tap(SHOP + "/tabNote");
    Tap(NOTES + "/btnNextNote");
    ASSERT_EQ(C().viewingNote, 43);
    EXPECT_EQ(Actions(NOTES, "Note"), BUY);
    Tap(NOTES + "/btnUnlockNote");

    EXPECT_EQ(GameConfig::GachaToken, enough ? 0 : 4);
    EXPECT_EQ(Stored(StoredKeys::GACHA_TOKEN), enough ? 0 : 4);
    EXPECT_EQ(Stored(StoredKeys::NoteUnlock(43)), enough ? 1 : 0);
    // A successful purchase also selects the skin, which is why the page goes from BUY straight to
    // SELECTED.
    EXPECT_EQ(Stored(StoredKeys::NOTE), enough ? 43 : 0);
    EXPECT_EQ(C().noteIdx, enough ? 43 : 0);
    EXPECT_EQ(Actions(NOTES, "Note"), enough ? SELECTED : BUY);
    EXPECT_EQ(TextOf(SHOP + "/tokenCounter/txtTokens"), enough ? "0" : "4");
    EXPECT_EQ(notEnough, enough ? 0 : 1);
    // The unlock event counts the tap, even a refused one, whereas the select event needs a
    // purchase that went through.
    EXPECT_EQ(Events("click_UnlockNoteSkin"), 1);
    EXPECT_EQ(Events("click_SelectNoteSkin"), enough ? 1 : 0);
    // The get-token popup opens over the shop, and its ad pays at once in test mode.
    EXPECT_EQ(Shown("Canvas/getTokenPopup"), !enough);
    if (!enough) {
      // The ad adds 15 tokens to the 4 that were left, giving 19 on the counter and in storage.
      Tap("Canvas/getTokenPopup/card/btnGetToken");
      EXPECT_FALSE(Shown("Canvas/getTokenPopup"));
      EXPECT_EQ(TextOf(SHOP + "/tokenCounter/txtTokens"), "19");
      EXPECT_EQ(Stored(StoredKeys::GACHA_TOKEN), 19);
    }
    platform::SignalHub::Get<NotEnoughTokenSignal>().RemoveListener(this);
  }
}

TEST_F(SkinShopTest, ANewSkinIsBadgedOnItsFirstViewOnly) {
  Prepare();
  // Both new skins are locked. With skin 0 selected the order runs 0, 43 and on down to 1, so one
  // step forward or one step back reaches a new skin.
  GameConfig::listNewNotes = {43, 1};
  Open();
  EXPECT_TRUE(Shown("Canvas/btnSkin/shopNoti"));
  OpenShop();
  Tap(SHOP + "/tabNote");
  const std::string badge = NOTES + "/previewRoom/preview/newNoteSelectNoti";
  EXPECT_TRUE(Shown(SHOP + "/tabNote/tabNoti"));
  EXPECT_TRUE(Shown(NOTES + "/btnNextNote/newNoteNextNoti"));
  EXPECT_FALSE(Shown(badge));

  // Viewing a new skin shows its badge and takes it off the list in the same step. The second
  // visit to 43 therefore has no badge, and stepping back from 0 to 1 empties the list.
  const struct {
    const char* button;
    int viewing;
    bool badged;
    std::vector<int> stillNew;
  } steps[] = {
      {"btnNextNote", 43, true, {1}},  {"btnPrevNote", 0, false, {1}},
      {"btnNextNote", 43, false, {1}},  // seen already
      {"btnPrevNote", 0, false, {1}},  {"btnPrevNote", 1, true, {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.button + std::string(" to ") + std::to_string(s.viewing));
    Tap(NOTES + "/" + s.button);
    EXPECT_EQ(C().viewingNote, s.viewing);
    EXPECT_EQ(Shown(badge), s.badged);
    EXPECT_EQ(GameConfig::listNewNotes, s.stillNew);
  }
  // These three markers stand for the list as a whole and disappear once no new note skin is left.
  EXPECT_FALSE(Shown(SHOP + "/tabNote/tabNoti"));
  EXPECT_FALSE(Shown(NOTES + "/btnNextNote/newNoteNextNoti"));
  EXPECT_FALSE(Shown("Canvas/btnSkin/shopNoti"));
}

TEST_F(SkinShopTest, DamagedSelectedIndicesFallBackToTheFirstSkin) {
  Prepare();
  // There are 7 backgrounds and 35 effects, so 7 and 35 are the first indices past the end, and -1
  // lies below the start.
  SetStored(StoredKeys::BACKGROUND, 7);
  SetStored(StoredKeys::NOTE, -1);
  SetStored(StoredKeys::EFFECT, 35);
  Open();
  EXPECT_EQ(C().bgIdx, 0);
  EXPECT_EQ(C().noteIdx, 0);
  EXPECT_EQ(C().effectIdx, 0);
  EXPECT_EQ(FirstChild(C().bgHolder1).find("Week0"), 0u);
  OpenShop();
  EXPECT_EQ(C().listBgSorted.front(), 0);
  EXPECT_EQ(C().listEffectSorted.size(), 35u);
}

// The data folder belongs to the fixture, not to one engine run, so a test can call Prepare twice
// on it and find what the first run stored.
class SkinPurchaseKeptTest : public PlaySceneTest {
 protected:
  void SetUp() override {
    PlaySceneTest::SetUp();
    // mkdtemp replaces the six X characters in the buffer it is given, so the pattern must be a
    // writable string ending in them. The folder's real name is known only afterwards.
    std::string pattern = (fs::temp_directory_path() / "hymnal-skin-kept-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    data = pattern;
  }
  void TearDown() override {
    // The base class is torn down before the folder is deleted. The error_code overload keeps a
    // failed deletion from throwing.
    PlaySceneTest::TearDown();
    std::error_code ec;
    fs::remove_all(data, ec);
  }
  std::string data;
};

TEST_F(SkinPurchaseKeptTest, ABoughtSkinAndTheLowerBalanceSurviveARestart) {
  Prepare("rows.json", FIXTURE_MOD_ID, data);
  Open();
  ASSERT_TRUE(h->Click("Canvas/btnSkin"));
  h->Frames(1);
  ASSERT_TRUE(h->Click(SHOP + "/tabEffect"));
  h->Frames(1);
  ASSERT_TRUE(h->Click(SHOP + "/effectPage/btnNextEffect"));
  h->Frames(1);
  // Effect 34 is the last of 35 and locked, so it comes directly after the selected effect 0.
  ASSERT_EQ(C().viewingEffect, 34);
  GameConfig::GachaToken = 60;  // the balance the purchase starts from; TrySpend stores the new one
  ASSERT_TRUE(h->Click(SHOP + "/effectPage/btnUnlockEffect"));
  h->Frames(1);
  ASSERT_EQ(GameConfig::GachaToken, 10);

  // The folder isn't cleared in between, so the balance of 10, which is 60 less the price of 50,
  // and the unlock must come from storage.
  Prepare("rows.json", FIXTURE_MOD_ID, data);  // the program started again
  EXPECT_EQ(GameConfig::GachaToken, 10);
  EXPECT_EQ(Stored(StoredKeys::EffectUnlock(34)), 1);
  Open();
  // Buying selected the effect as well, and that choice has to survive the restart too.
  EXPECT_EQ(C().effectIdx, 34);
}

}  // namespace
}  // namespace hymnal::test
