#pragma once
// Seeds the game's shared random generator when its object is created, from the millisecond
// part (0-999) of the wall-clock time, so each visit draws differently. A run whose seed was
// fixed on purpose (`--seed N`, tests) keeps its seed: set seedFixed and Face leaves the
// generator alone.
#include "platform/core/component.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace hymnal {

class Face : public platform::Component {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // True when the run's seed was fixed on purpose; Face then seeds nothing.
  static inline bool seedFixed = false;
  // The wall clock Face reads; tests put a fixed one in.
  static inline Clock clock = [] { return std::chrono::system_clock::now(); };

  // The millisecond part of a wall-clock time: 0..999.
  static uint32_t MillisecondOf(std::chrono::system_clock::time_point at);

  void Awake() override;
  const char* TypeName() const override { return "Face"; }
};

}  // namespace hymnal
