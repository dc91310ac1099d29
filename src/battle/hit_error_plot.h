#pragma once
// The hit-error plot of a result screen: each press as a dot at its song time (across) and its
// offset from its note (up for early, down for late), coloured by its label, over the bands of
// the labels, with a line at the mean offset and a tick at the bottom for each miss.
#include "battle/battle_record.h"
#include "platform/core/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace platform {
class Transform;
}

namespace hymnal {

class HitErrorPlot : public platform::Component {
 public:
  // The offsets drawn, ms each way from the line: a press comes at most 168 ms early or 164 ms late, and the
  // margin keeps the latest dots clear of the miss ticks.
  static constexpr double RANGE_MS = 185.0;
  // More presses than this are drawn one in every few, evenly across the song.
  static constexpr size_t MAX_DOTS = 400;
  static constexpr float DOT_SIZE = 12.0f;  // canvas pixels

  glm::vec2 size{840.0f, 400.0f};  // the plot area, canvas pixels

  // The dot of a press in the plot's area, from its centre: x across the song of songLengthMs,
  // y the offset (early up), both clamped to the area.
  static glm::vec2 DotPosition(const BattlePress& press, double songLengthMs, glm::vec2 size);
  // The presses drawn, in order: every one up to MAX_DOTS, else evenly spaced ones.
  static std::vector<size_t> DrawnPresses(size_t pressCount);

  // Draws the record's presses and misses over a song of songLengthMs, in place of any drawn before.
  void Plot(const BattleRecord& record, double songLengthMs);
  platform::Transform* dots() const { return dots_; }

  const char* TypeName() const override { return "HitErrorPlot"; }

 private:
  void BuildFrame();                     // the bands, the line and the captions, once
  platform::Transform* dots_ = nullptr;  // the dots, the mean line and the miss ticks of the last plot
};

// A label's colour on the plot and in the counts.
glm::vec4 JudgementColour(EatType type, float alpha = 1.0f);

}  // namespace hymnal
