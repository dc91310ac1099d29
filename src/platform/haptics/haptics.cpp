/*
 * Each request for a pattern is first appended to a capped record and then passed to the installed
 * sink, if there is one. The sink and the record live in one shared state that every function here
 * reaches through the same accessor.
 */
#include "platform/haptics/haptics.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {
// The record is capped so a long session cannot grow it without bound; tests stay far below.
constexpr size_t MAX_RECORDED = 4096;

struct State {
  HapticsSink sink;
  std::vector<HapticPattern> recorded;
};

State& Shared() {
  static State state;
  return state;
}
}  // namespace

const char* HapticPatternName(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::LightImpact: return "lightImpact";
    case HapticPattern::Failure: return "failure";
  }
  return "unknown";
}

// Handing back the old sink lets a caller put it back later.
HapticsSink SetHapticsSink(HapticsSink sink) { return std::exchange(Shared().sink, std::move(sink)); }

namespace Haptics {
void LightImpact() { Play(HapticPattern::LightImpact); }
void Failure() { Play(HapticPattern::Failure); }

void Play(HapticPattern pattern) {
  State& state = Shared();
  // At the cap the oldest entry goes, so Recorded and Count cover at most the latest 4096
  // requests.
  if (state.recorded.size() >= MAX_RECORDED) state.recorded.erase(state.recorded.begin());
  state.recorded.push_back(pattern);
  // Called after the recording, so a sink that reads the record finds this pattern in it.
  if (state.sink) state.sink(pattern);
}

const std::vector<HapticPattern>& Recorded() { return Shared().recorded; }

int Count(HapticPattern pattern) {
  const auto& r = Shared().recorded;
  return static_cast<int>(std::count(r.begin(), r.end(), pattern));
}

void ClearRecord() { Shared().recorded.clear(); }
}  // namespace Haptics

}  // namespace platform
