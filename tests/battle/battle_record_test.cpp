// What the battle records as it runs and shows on its result screens: the accuracy rule, the
// counts and the hit-error plot of a scripted battle's presses, and the mean offset it offers to
// add to the audio offset.
#include "battle/battle_record.h"
#include "battle/battle_results.h"
#include "battle/battle_rules.h"
#include "battle/battle_scene_controller.h"
#include "battle/hit_error_plot.h"
#include "battle/note_item.h"
#include "battle/note_spawn_controller.h"
#include "charts/note.h"
#include "config/game_config.h"
#include "config/stored_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/harness/scene_harness.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

#include <gtest/gtest.h>

namespace hymnal {
namespace {

using platform::Key;

TEST(BattleRecordRules, AccuracyWeighsEveryJudgedNote) {
  struct Row {
    std::array<int, 4> labels;  // SICK, GOOD, BAD, SHIT
    int misses;
    double want;
  } rows[] = {
      {{0, 0, 0, 0}, 0, 1.0},  // nothing judged yet: nothing lost
      {{4, 0, 0, 0}, 0, 1.0},        {{0, 1, 0, 0}, 0, 2.0 / 3.0},
      {{0, 0, 1, 0}, 0, 1.0 / 3.0},  {{0, 0, 0, 3}, 0, 0.0},
      {{0, 0, 0, 0}, 2, 0.0},        {{1, 0, 0, 0}, 1, 0.5},  // a miss weighs as much as a judged note
      {{2, 1, 1, 1}, 1, 9.0 / 18.0},
  };
  for (const Row& r : rows) {
    JudgementCounts counts{.byLabel = r.labels, .misses = r.misses};
    EXPECT_NEAR(Accuracy(counts), r.want, 1e-12)
        << r.labels[0] << r.labels[1] << r.labels[2] << r.labels[3] << "+" << r.misses;
  }
  // A hold earns the label of its time held against its length.
  const std::pair<float, EatType> holds[] = {{1000.0f, EatType::SICK}, {750.0f, EatType::SICK},
                                             {749.0f, EatType::GOOD},  {500.0f, EatType::GOOD},
                                             {250.0f, EatType::BAD},   {249.0f, EatType::SHIT}};
  for (const auto& [held, want] : holds) EXPECT_EQ(HoldLabel(held, 1000.0f), want) << held;
}

TEST(BattleRecordRules, MeanOffsetInWordsAndAddedInRange) {
  EXPECT_EQ(MeanOffsetLine(12.4), "You hit 12 ms late on average");
  EXPECT_EQ(MeanOffsetLine(-7.6), "You hit 8 ms early on average");
  EXPECT_EQ(MeanOffsetLine(0.4), "You hit on time on average");
  const struct {
    int stored;
    double mean;
    int want;
  } rows[] = {{0, 12.4, 12}, {-30, -7.6, -38}, {190, 25.0, 200}, {-195, -40.0, -200}, {200, -12.0, 188}};
  for (const auto& r : rows) EXPECT_EQ(OffsetWithMean(r.stored, r.mean), r.want) << r.stored << " " << r.mean;
}

class BattleRecordTest : public ::testing::Test {
 protected:
  static constexpr Key LANE_KEYS[4] = {Key::A, Key::S, Key::W, Key::D};

  void SetUp() override {
    GameConfig::ResetToDefaults();
    GameConfig::SelectingModId = 12;
    h = std::make_unique<platform::SceneHarness>(
        platform::HarnessOptions{.screen = {1080, 1920}, .targetFrameRate = 60});
    h->Open("BattleScene");
    c = h->Get<BattleSceneController>("Canvas/BattleSceneController");
    ASSERT_NE(c, nullptr);
    c->song.bfNotes.clear();                                      // the lanes carry only the notes placed here
    for (int i = 0; i < 600 && !c->startGame; ++i) h->Frames(1);  // the song plays: presses fall on its time
    ASSERT_TRUE(c->startGame);
  }
  void TearDown() override {
    h.reset();
    GameConfig::ResetToDefaults();
  }
  NoteSpawnController* Lanes() const { return c->noteSpawnController; }
  // Presses (or releases) the lane's key at exactly lane time ms.
  void KeyAt(int lane, double ms, platform::InputEventType type = platform::InputEventType::KeyDown) {
    const double dt = 1000.0 / 60.0;
    while (Lanes()->laneMs() + dt <= ms) h->Frames(1);
    const double real = h->engine().time().realtimeSinceStartup + (ms - Lanes()->laneMs()) / 1000.0;
    h->engine().InjectEvent({type, LANE_KEYS[lane], {}, real});
    h->Frames(1);
  }
  NoteItem* SpawnOn(int lane, float length = 0.0f) {
    Note n;
    n.direct = lane;
    n.length = length;
    Lanes()->Spawn(n);
    return c->listNoteItem[static_cast<size_t>(lane)].back();
  }
  // Hits a new note of the lane offsetMs from its moment on the line; returns that press's song time.
  double Hit(int lane, double offsetMs) {
    NoteItem* note = SpawnOn(lane);
    const double at = note->lineTime() + offsetMs;
    KeyAt(lane, at);
    KeyAt(lane, Lanes()->laneMs(), platform::InputEventType::KeyUp);
    return at - Lanes()->songZeroMs;
  }

  std::unique_ptr<platform::SceneHarness> h;
  BattleSceneController* c = nullptr;
};

TEST_F(BattleRecordTest, ScriptedPressesGiveTheCountsAndThePlotPoints) {
  struct Scripted {
    double offsetMs;
    EatType label;
    double songMs = 0.0;
  };
  std::vector<Scripted> script = {
      {-20.0, EatType::SICK}, {30.0, EatType::SICK}, {-80.0, EatType::GOOD}, {110.0, EatType::BAD}};
  int lane = 0;
  for (Scripted& s : script) s.songMs = Hit(lane++ % 4, s.offsetMs);
  EXPECT_EQ(c->txtFeedback->text, "Combo 4   75.0 %");
  // A hold pressed on its moment and held for 60 % of its length counts GOOD at its release;
  // its press is plotted SICK.
  NoteItem* hold = SpawnOn(3, 400.0f);
  ASSERT_EQ(hold->type, NoteItemType::LONG);
  KeyAt(3, hold->lineTime());
  script.push_back({0.0, EatType::SICK, hold->lineTime() - Lanes()->songZeroMs});
  KeyAt(3, hold->lineTime() + 0.6 * hold->duration, platform::InputEventType::KeyUp);
  EXPECT_EQ(c->txtFeedback->text, "Combo 5   73.3 %");

  ASSERT_TRUE(c->missSound);  // a miss is heard: a short sound
  EXPECT_LT(c->missSound->length(), 0.3);
  NoteItem* missed = SpawnOn(1);
  const double missedAt = missed->lineTime() - Lanes()->songZeroMs;
  for (int i = 0; i < 600 && !c->listNoteItem[1].empty(); ++i) h->Frames(1);
  ASSERT_TRUE(c->listNoteItem[1].empty());
  script.push_back({150.0, EatType::SHIT});
  script.back().songMs = Hit(2, 150.0);
  EXPECT_EQ(c->txtFeedback->text, "Combo 0   52.4 %");

  const BattleRecord& record = c->record;
  const JudgementCounts& counts = record.counts();
  EXPECT_EQ(counts.byLabel, (std::array<int, 4>{2, 2, 1, 1}));
  EXPECT_EQ(counts.misses, 1);
  EXPECT_EQ(record.maxCombo(), 5);
  ASSERT_EQ(record.missTimes().size(), 1u);
  EXPECT_NEAR(record.missTimes()[0], missedAt, 1e-6);
  ASSERT_EQ(record.presses().size(), script.size());
  for (size_t i = 0; i < script.size(); ++i) {
    EXPECT_NEAR(record.presses()[i].offsetMs, script[i].offsetMs, 1e-6) << i;
    EXPECT_NEAR(record.presses()[i].songMs, script[i].songMs, 1e-6) << i;
    EXPECT_EQ(record.presses()[i].label, script[i].label) << i;
  }

  c->ShowWinCanvas();
  BattleResults* results = c->winResults;
  EXPECT_EQ(results->txtCounts[0]->text, "2");
  EXPECT_EQ(results->txtCounts[4]->text, "1");
  EXPECT_EQ(results->txtMean->text, "You hit 32 ms late on average");  // (-20 + 30 - 80 + 110 + 0 + 150) / 6
  // One dot per press in press order, early above the line and late below, then the miss's tick.
  HitErrorPlot* plot = results->plot;
  const double lengthMs = c->voice->clip()->length() * 1000.0;
  platform::Transform* dots = plot->dots();
  ASSERT_EQ(dots->childCount(), static_cast<int>(script.size()) + 2);  // and the mean line
  for (size_t i = 0; i < script.size(); ++i) {
    const glm::vec2 at = dots->GetChild(static_cast<int>(i))->anchoredPosition();
    const float wantX = static_cast<float>((script[i].songMs / lengthMs - 0.5) * plot->size.x);
    const float wantY = static_cast<float>(-script[i].offsetMs / HitErrorPlot::RANGE_MS * plot->size.y / 2.0);
    EXPECT_NEAR(at.x, wantX, 1e-3) << i;
    EXPECT_NEAR(at.y, wantY, 1e-3) << i;
    EXPECT_EQ(at.y > 0.0f, script[i].offsetMs < 0.0) << i;
  }
  EXPECT_EQ(dots->GetChild(static_cast<int>(script.size()))->gameObject()->name, "miss");
}

TEST_F(BattleRecordTest, MeanOffsetButtonAddsItToTheStoredOffsetOnce) {
  Store().SetInt(StoredKeys::AUDIO_OFFSET_MS, -10);
  for (double offset : {-30.0, -50.0}) Hit(0, offset);
  c->ShowWinCanvas();
  BattleResults* results = c->winResults;
  ASSERT_TRUE(results->btnApply->activeSelf());
  auto* button = results->btnApply->GetComponent<platform::Button>();
  button->Click();
  EXPECT_EQ(Store().GetInt(StoredKeys::AUDIO_OFFSET_MS, 0), -50);
  button->Click();
  EXPECT_EQ(Store().GetInt(StoredKeys::AUDIO_OFFSET_MS, 0), -50);
  EXPECT_EQ(results->txtApply->text, "Audio offset now -50 ms");
}

}  // namespace
}  // namespace hymnal
