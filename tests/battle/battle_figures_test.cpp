// The battle's figures: a swap shows its figure in the frame it comes, built from a decode done
// ahead or waited for; a figure swapped away, the first one too, is let go and its pictures freed.
#include "battle/battle_scene_controller.h"
#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "platform/harness/scene_harness.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace hymnal {
namespace {

constexpr int STRAY_ECHO = 12;  // starts with "BfPrism2D"; one note swaps the player to "BoxBf"

class BattleFiguresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    GameConfig::SelectingModId = STRAY_ECHO;
    h = std::make_unique<platform::SceneHarness>(platform::HarnessOptions{.targetFrameRate = 60});
    h->Open("BattleScene");
    c = h->Find("Canvas/BattleSceneController")->GetComponent<BattleSceneController>();
    h->Seconds(0.55);  // the figures are in
  }
  void TearDown() override {
    h.reset();
    GameConfig::ResetToDefaults();
  }
  size_t Index(const std::string& name) const {
    return static_cast<size_t>(std::find(c->listBfName.begin(), c->listBfName.end(), name) -
                               c->listBfName.begin());
  }
  // The picture of the figure at index, or null when it is not built.
  std::shared_ptr<const platform::Texture> Picture(size_t index) const {
    platform::GameObject* figure = c->listBfPrefab.at(index);
    auto* renderer = figure ? figure->GetComponentInChildren<platform::SpriteRenderer>(true) : nullptr;
    return renderer && renderer->sprite ? renderer->sprite->texture : nullptr;
  }
  // The frame's draw list draws this picture, whole.
  bool Draws(const std::shared_ptr<const platform::Texture>& picture) const {
    platform::DrawList list;
    h->engine().BuildDrawList(list);
    return picture && picture->rgba.size() == size_t(picture->width) * size_t(picture->height) * 4 &&
           std::any_of(list.items.begin(), list.items.end(),
                       [&](const platform::DrawItem& item) { return item.texture == picture; });
  }

  std::unique_ptr<platform::SceneHarness> h;
  BattleSceneController* c = nullptr;
};

TEST_F(BattleFiguresTest, ASwapFarAheadIsNotDecodedYetButShowsInTheFrameItComes) {
  const size_t box = Index("BoxBf");
  ASSERT_LT(box, c->listBfName.size());
  EXPECT_EQ(c->listBfPrefab[box], nullptr);  // its note is far off: nothing decoded
  const auto first = Picture(0);
  ASSERT_TRUE(Draws(first));

  c->OnSwapBfChar("BoxBf");
  ASSERT_NE(c->listBfPrefab[box], nullptr);
  EXPECT_TRUE(c->listBfPrefab[box]->activeSelf());
  EXPECT_FALSE(c->listBfPrefab[0]->activeSelf());
  h->Frames(1);
  EXPECT_TRUE(Draws(Picture(box)));
  EXPECT_EQ(Picture(box)->path, "Prefabs/Characters/Sheets/BoxBf.png");
  EXPECT_FALSE(Draws(first));
}

TEST_F(BattleFiguresTest, AFigureSwappedAwayIsLetGoAndComesBackWhole) {
  const size_t box = Index("BoxBf");
  std::weak_ptr<const platform::Texture> first = Picture(0);
  c->OnSwapBfChar("BoxBf");
  h->Frames(2);
  // The figure the battle started with too: no note swaps back to it.
  EXPECT_EQ(c->listBfPrefab[0], nullptr);
  EXPECT_TRUE(first.expired());
  std::weak_ptr<const platform::Texture> picture = Picture(box);
  ASSERT_FALSE(picture.expired());

  c->OnSwapBfChar("BfPrism2D");
  h->Frames(2);
  EXPECT_EQ(c->listBfPrefab[box], nullptr);
  EXPECT_TRUE(Draws(Picture(0)));
  // The last reference goes on the loader's worker.
  for (int i = 0; i < 500 && !picture.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(picture.expired());

  c->OnSwapBfChar("BoxBf");
  h->Frames(1);
  EXPECT_TRUE(Draws(Picture(box)));
}

TEST_F(BattleFiguresTest, TheChartsSwapBuildsItsFigureAtTheSwapAndDrawsItInThatFrame) {
  const auto& notes = c->song.bfNotes;
  auto swap = std::find_if(notes.begin(), notes.end(), [](const Note& n) { return n.charToSwap == "BoxBf"; });
  ASSERT_NE(swap, notes.end());
  const size_t box = Index("BoxBf");
  bool builtBefore = false;
  for (int frame = 0; frame < 60 * 120 && c->bfIdx != static_cast<int>(box); ++frame) {
    c->health = 5.0f;  // nothing is hit
    builtBefore = c->listBfPrefab[box] != nullptr;
    h->Frames(1);
  }
  ASSERT_EQ(c->bfIdx, static_cast<int>(box));
  EXPECT_FALSE(builtBefore);  // built by the swap itself, from the decode done ahead of it
  EXPECT_TRUE(Draws(Picture(box)));
  EXPECT_TRUE(!c->listBfPrefab[0] || !c->listBfPrefab[0]->activeSelf());
}

}  // namespace
}  // namespace hymnal
