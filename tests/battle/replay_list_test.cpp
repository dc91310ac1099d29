// The mod selection's list of replays, as a player reaches it from the start-up: the chosen
// mod's newest 20, newest first, with their result, accuracy and date; a tap plays one back in
// the battle, and one whose chart changed since says so and stays.
#include "select/replay_list.h"
#include "battle/battle_scene_controller.h"
#include "config/game_config.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/ui/text.h"
#include "replay/replay_check.h"
#include "replay/replay_folder.h"
#include "replay/replay_queue.h"
#include "shell/toast.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace hymnal {
namespace {

namespace fs = std::filesystem;

const std::string ROWS = "Canvas/popupReplays/card/replayList/content/";

class ReplayListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameConfig::ResetToDefaults();
    ReplayQueue::Clear();
    GameConfig::SelectingModId = 12;  // "stray echo", chosen on arrival as the mod last played
  }
  void TearDown() override {
    h.reset();
    ReplayQueue::Clear();
    GameConfig::ResetToDefaults();
  }
  // A replay of a battle left after `seconds` of its song, in the game's folder.
  std::string Put(const std::string& mod, const std::string& date, std::string chartHash = "") {
    Replay r{.modKey = mod,
             .chartHash = chartHash.empty() ? ChartHash(mod) : chartHash,
             .date = date,
             .result = ReplayResult::Won,
             .endMs = 3000.0,
             .counts = {40, 5, 2, 1, 2},
             .accuracy = 0.875};
    std::string error;
    const std::string path = ReplayFolder::Save(ReplayFolder::Path(), r, &error);
    EXPECT_FALSE(path.empty()) << error;
    return path;
  }
  std::unique_ptr<platform::SceneHarness> h;
};

TEST_F(ReplayListTest, TheChosenModsNewestReplaysPlayOnATap) {
  h = std::make_unique<platform::SceneHarness>();
  h->Open("Start");
  h->Seconds(3.0);
  ASSERT_EQ(h->engine().activeSceneName(), "SelectMod");
  for (int i = 0; i < 22; ++i) Put("stray echo", fmt::format("2027-01-{:02}T10:00:00Z", i + 1));
  Put("hollow hymn red", "2027-02-01T10:00:00Z");
  const std::string changed = Put("stray echo", "2027-01-30T10:00:00Z", std::string(64, 'c'));

  ASSERT_TRUE(h->Click("//btnReplays"));
  auto* list = h->Get<ReplayList>("Canvas/popupReplays");
  ASSERT_TRUE(list && list->popup->activeSelf());
  EXPECT_EQ(list->RowCount(), 20);
  EXPECT_EQ(list->txtMod->text, "stray echo");
  // Newest first: the changed one (30 January), then the 22nd of January.
  const std::string newest = fs::path(changed).stem().string();
  ASSERT_NE(h->Find(ROWS + newest), nullptr);
  EXPECT_EQ(h->Find("Canvas/popupReplays/card/replayList/content")->transform()->GetChild(0)->gameObject()->name,
            newest);
  const std::string second = "20270122-100000-01-stray-echo";
  const auto* caption = h->Get<platform::Text>(ROWS + second + "/label");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "Won   87.5 %   " + ShownReplayDate("2027-01-22T10:00:00Z"));
  EXPECT_EQ(h->Find(ROWS + "20270102-100000-01-stray-echo"), nullptr);  // the 21st newest

  // The one of another chart stays in the list and says why it does not play.
  ASSERT_TRUE(h->Click(ROWS + newest));
  h->Frames(2);
  EXPECT_TRUE(Toast::Current().starts_with("This replay was made with another chart of \"stray echo\""))
      << Toast::Current();
  EXPECT_TRUE(list->popup->activeSelf());
  h->Seconds(1.0);
  EXPECT_EQ(h->engine().activeSceneName(), "SelectMod");

  ASSERT_TRUE(h->Click(ROWS + second));
  h->Seconds(2.0);
  ASSERT_EQ(h->engine().activeSceneName(), "BattleScene");
  auto* c = h->Get<BattleSceneController>("Canvas/BattleSceneController");
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->playback(), nullptr);
  EXPECT_EQ(fs::path(c->replayPath()).stem().string(), second);
  EXPECT_EQ(GameConfig::SelectedModKey(), "stray echo");
}

}  // namespace
}  // namespace hymnal
