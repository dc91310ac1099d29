/*
 * Fills in and lays out the results on a battle's end screen, and lets the player move the
 * measured timing error into the stored audio offset. BuildBattleResults creates the texts, plot
 * and button under a card and keeps pointers to them in the component. Show must then run to put a
 * battle's figures in them. It also keeps the rounded mean, which the button's click later adds to
 * the stored offset.
 */
#include "battle/battle_results.h"

#include "battle/battle_record.h"
#include "battle/hit_error_plot.h"
#include "config/stored_keys.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/ui_kit.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace hymnal {
namespace {

// Down from the card's top, canvas pixels: under the screen's line, over its buttons.
constexpr float COUNT_NAMES_Y = 385.0f;
constexpr float COUNT_VALUES_Y = 440.0f;
constexpr float ACCURACY_Y = 515.0f;
// With centred pivots the 400 high plot spans 570 to 970, between the accuracy row ending at 545
// and the mean line starting at 990.
constexpr float PLOT_Y = 770.0f;
constexpr float MEAN_Y = 1020.0f;
constexpr float APPLY_Y = 1115.0f;
constexpr float COUNT_COLUMN = 176.0f;  // five columns across the card

// Halves round away from zero: 0.5 gives 1, -0.5 gives -1 and 0.4 gives 0.
int RoundedMs(double ms) { return static_cast<int>(std::lround(ms)); }

}  // namespace

std::string MeanOffsetLine(double meanMs) {
  const int ms = RoundedMs(meanMs);
  if (ms == 0) return "You hit on time on average";
  // The sign picks the word, so the number is printed without it: -7.6 reads "8 ms early".
  return fmt::format("You hit {} ms {} on average", std::abs(ms), ms > 0 ? "late" : "early");
}

int OffsetWithMean(int storedMs, double meanMs) {
  // The sum is clamped, not the mean: 195 stored plus 12.4 makes 207 and gives 200.
  return std::clamp(storedMs + RoundedMs(meanMs), AUDIO_OFFSET_MIN_MS, AUDIO_OFFSET_MAX_MS);
}

void BattleResults::Show(const BattleRecord& record, double songLengthMs) {
  const JudgementCounts& counts = record.counts();
  // Indices 0 to 3 follow the label order of byLabel; the fifth text takes the misses.
  for (size_t i = 0; i < txtCounts.size(); ++i)
    if (txtCounts[i]) txtCounts[i]->SetText(std::to_string(i < 4 ? counts.byLabel[i] : counts.misses));
  if (txtAccuracy)
    txtAccuracy->SetText(
        fmt::format("Accuracy {:.1f} %   Best combo {}", record.accuracy() * 100.0, record.maxCombo()));
  if (plot) plot->Plot(record, songLengthMs);
  // Kept in whole ms so the button's caption and the amount added agree; rounding it again in
  // OffsetWithMean changes nothing.
  meanMs_ = RoundedMs(record.MeanOffsetMs());
  applied_ = false;
  if (txtMean)
    txtMean->SetText(record.presses().empty() ? "No presses to place" : MeanOffsetLine(record.MeanOffsetMs()));
  if (txtApply) txtApply->SetText(fmt::format("Add {:+} ms to the audio offset", meanMs_));
  if (btnApply) btnApply->SetActive(meanMs_ != 0);
}

void BattleResults::OnApplyOffsetClick() {
  // A second click would add the same mean again, on top of an offset that already holds it.
  if (applied_ || meanMs_ == 0) return;
  applied_ = true;
  platform::Prefs& store = Store();
  // Read at the click, so the sum starts from the offset stored then; with none stored it starts
  // from 0.
  const int offset = OffsetWithMean(store.GetInt(StoredKeys::AUDIO_OFFSET_MS, 0), meanMs_);
  store.SetInt(StoredKeys::AUDIO_OFFSET_MS, offset);
  // Shows the clamped result, which can differ from the stored offset by less than the caption
  // offered.
  if (txtApply) txtApply->SetText(fmt::format("Audio offset now {:+} ms", offset));
  if (btnApply)
    if (auto* button = btnApply->GetComponent<platform::Button>()) button->interactable = false;
}

BattleResults* BuildBattleResults(platform::Transform* card) {
  using namespace platform;
  auto* r = card->gameObject()->AddComponent<BattleResults>();
  const char* const NAMES[5] = {"SICK", "GOOD", "BAD", "SHIT", "MISS"};
  for (size_t i = 0; i < 5; ++i) {
    // Centres the five columns on the card: x runs -352, -176, 0, 176, 352.
    const float x = (static_cast<float>(i) - 2.0f) * COUNT_COLUMN;
    // A miss has no EatType, so index 4 must not reach the cast and gets its own red.
    const glm::vec4 colour = i < 4 ? JudgementColour(static_cast<EatType>(i)) : glm::vec4(1.0f, 0.3f, 0.35f, 1.0f);
    ui::Text({.name = std::string("txtName") + NAMES[i],
              .parent = card,
              .text = NAMES[i],
              .anchor = {0.5f, 1.0f},
              .position = {x, -COUNT_NAMES_Y},
              .size = {COUNT_COLUMN, 50.0f},
              .fontSize = 34.0f,
              .colour = colour,
              .bold = true});
    r->txtCounts[i] = ui::Text({.name = std::string("txtCount") + NAMES[i],
                                .parent = card,
                                .text = "0",
                                .anchor = {0.5f, 1.0f},
                                .position = {x, -COUNT_VALUES_Y},
                                .size = {COUNT_COLUMN, 64.0f},
                                .fontSize = 50.0f,
                                .bold = true});
  }
  r->txtAccuracy = ui::Text({.name = "txtAccuracy",
                             .parent = card,
                             .anchor = {0.5f, 1.0f},
                             .position = {0.0f, -ACCURACY_Y},
                             .size = {880.0f, 60.0f},
                             .fontSize = 42.0f,
                             .colour = ui::GOLD});
  GameObject* plotArea = ui::Panel({.name = "hitErrorPlot",
                                    .parent = card,
                                    .colour = glm::vec4(0.0f, 0.0f, 0.0f, 0.35f),
                                    .anchor = {0.5f, 1.0f},
                                    .position = {0.0f, -PLOT_Y},
                                    .size = {840.0f, 400.0f}});
  r->plot = plotArea->AddComponent<HitErrorPlot>();
  r->txtMean = ui::Text({.name = "txtMean",
                         .parent = card,
                         .anchor = {0.5f, 1.0f},
                         .position = {0.0f, -MEAN_Y},
                         .size = {880.0f, 60.0f},
                         .fontSize = 42.0f,
                         .colour = ui::LIGHT});
  r->btnApply = ui::WideButton(
      {.name = "btnApplyOffset",
       .parent = card,
       .sprite = "UI/button_green",
       .caption = "Add to the audio offset",
       .anchor = {0.5f, 1.0f},
       .position = {0.0f, -APPLY_Y},
       .size = {640.0f, 100.0f},
       .captionStyle =
           {.name = "label", .position = {0.0f, 2.0f}, .size = {610.0f, 90.0f}, .fontSize = 38.0f, .bold = true},
       .onClick = [r] { r->OnApplyOffsetClick(); }});
  // The caption is a child of the button, so it can be looked up only once the button is built.
  r->txtApply = r->btnApply->GetComponentInChildren<Text>(true);
  return r;
}

}  // namespace hymnal
