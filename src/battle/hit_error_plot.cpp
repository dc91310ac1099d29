/*
 * Turns a battle record into panels and images placed around the centre of the plot area. The
 * first Plot builds the fixed bands, line and captions; each Plot then empties the dots container
 * and refills it with presses, misses and the mean. OffsetY is the one vertical scale, shared by
 * bands, dots and mean line, so a dot lies inside the band its offset belongs to.
 */
#include "battle/hit_error_plot.h"

#include "battle/battle_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "shell/ui_kit.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace hymnal {
namespace {

constexpr glm::vec4 MISS_COLOUR{1.0f, 0.25f, 0.3f, 1.0f};
constexpr float LINE_THICKNESS = 3.0f;  // canvas pixels
constexpr float MISS_TICK_HEIGHT = 20.0f;
constexpr float CAPTION_FONT = 30.0f;

// Negated because early offsets are negative and are drawn upwards. At height 400, -92.5 ms gives
// 92.5 / 185 * 200 = 100, and offsets beyond RANGE_MS stop at the edge, 200 from the centre.
float OffsetY(double offsetMs, float height) {
  const double y = -offsetMs / HitErrorPlot::RANGE_MS * (height / 2.0);
  return static_cast<float>(std::clamp(y, -height / 2.0, height / 2.0));
}

}  // namespace

glm::vec4 JudgementColour(EatType type, float alpha) {
  switch (type) {
    case EatType::SICK: return {0.4f, 0.9f, 1.0f, alpha};
    case EatType::GOOD: return {0.45f, 1.0f, 0.5f, alpha};
    case EatType::BAD: return {1.0f, 0.78f, 0.3f, alpha};
    case EatType::SHIT: return {1.0f, 0.45f, 0.75f, alpha};
  }
  // Reached only by a value outside the four labels, which gets white.
  return {1.0f, 1.0f, 1.0f, alpha};
}

glm::vec2 HitErrorPlot::DotPosition(const BattlePress& press, double songLengthMs, glm::vec2 size) {
  // A song length of zero or less puts the dot at the left edge instead of dividing by it.
  const double across = songLengthMs > 0.0 ? std::clamp(press.songMs / songLengthMs, 0.0, 1.0) : 0.0;
  return {static_cast<float>((across - 0.5) * size.x), OffsetY(press.offsetMs, size.y)};
}

std::vector<size_t> HitErrorPlot::DrawnPresses(size_t pressCount) {
  std::vector<size_t> drawn;
  const size_t count = std::min(pressCount, MAX_DOTS);
  drawn.reserve(count);
  // Multiplying before dividing spreads the picks: 1000 presses with 400 drawn give indices 0, 2,
  // 5, 7 and so on. With no presses the loop never runs, so count is not a divisor of zero.
  for (size_t i = 0; i < count; ++i) drawn.push_back(i * pressCount / count);
  return drawn;
}

void HitErrorPlot::BuildFrame() {
  using namespace platform;
  Transform* area = transform();
  ui::Panel({.name = "shitBand", .parent = area, .colour = JudgementColour(EatType::SHIT, 0.12f), .size = size});
  // Each band is drawn over the wider one, out from the line both ways.
  const std::pair<EatType, double> bands[] = {{EatType::BAD, BattleRules::BAD_MS},
                                              {EatType::GOOD, BattleRules::GOOD_MS},
                                              {EatType::SICK, BattleRules::SICK_MS}};
  // OffsetY of a late bound is negative, so it is negated and then doubled to cover both sides of
  // the line.
  for (const auto& [type, bound] : bands)
    ui::Panel({.name = "band" + std::to_string(static_cast<int>(type)),
               .parent = area,
               .colour = JudgementColour(type, 0.16f),
               .size = {size.x, 2.0f * -OffsetY(bound, size.y)}});
  ui::Panel({.name = "zeroLine",
             .parent = area,
             .colour = glm::vec4(1.0f, 1.0f, 1.0f, 0.5f),
             .size = {size.x, LINE_THICKNESS}});
  for (const auto& [name, text, y] : {std::tuple{"txtEarly", "early", size.y / 2.0f - 24.0f},
                                      std::tuple{"txtLate", "late", -size.y / 2.0f + 24.0f}})
    ui::Text({.name = name,
              .parent = area,
              .text = text,
              .position = {-size.x / 2.0f + 70.0f, y},
              .size = {120.0f, 40.0f},
              .fontSize = CAPTION_FONT,
              .colour = ui::MUTED,
              .alignment = TextAlign::Left});
  // Built last, after the bands and captions, and kept apart from them so that Plot can clear it
  // without touching the frame.
  dots_ = ui::Panel({.name = "dots", .parent = area, .size = size})->transform();
}

void HitErrorPlot::Plot(const BattleRecord& record, double songLengthMs) {
  using namespace platform;
  // The frame takes its measures from size only here, so size must be set before the first Plot.
  if (!dots_) BuildFrame();
  while (dots_->childCount() > 0) {
    GameObject* old = dots_->GetChild(0)->gameObject();
    // Detaching lowers childCount, which the loop needs to end, without relying on when Destroy
    // unlinks the object.
    old->transform()->SetParent(nullptr);
    GameObject::Destroy(old);
  }
  const auto& presses = record.presses();
  for (size_t i : DrawnPresses(presses.size())) {
    const BattlePress& p = presses[i];
    // A diamond reads as a dot at this size and stands out from the bands' square edges.
    Image* dot = ui::Image({.name = "dot",
                            .parent = dots_,
                            .position = DotPosition(p, songLengthMs, size),
                            .size = {DOT_SIZE, DOT_SIZE},
                            .colour = JudgementColour(p.label)});
    dot->transform()->SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
  }
  // Only the x of DotPosition is used. At height 400 the tick's centre is (20 - 400) / 2 = -190,
  // so its foot rests on the bottom edge at -200.
  for (double missMs : record.missTimes())
    ui::Panel(
        {.name = "miss",
         .parent = dots_,
         .colour = MISS_COLOUR,
         .position = {DotPosition({.songMs = missMs}, songLengthMs, size).x, (MISS_TICK_HEIGHT - size.y) / 2.0f},
         .size = {LINE_THICKNESS, MISS_TICK_HEIGHT}});
  // Without presses there is no mean to show, so the line is left out.
  if (!presses.empty())
    ui::Panel({.name = "meanLine",
               .parent = dots_,
               .colour = ui::GOLD,
               .position = {0.0f, OffsetY(record.MeanOffsetMs(), size.y)},
               .size = {size.x, LINE_THICKNESS}});
}

}  // namespace hymnal
