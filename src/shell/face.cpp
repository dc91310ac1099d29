/*
 * Seeds the shared random generator on Awake with one of a thousand values, unless the run's seed
 * is fixed; an empty clock falls back to the system clock.
 */
#include "shell/face.h"

#include "platform/util/random.h"

namespace hymnal {

uint32_t Face::MillisecondOf(std::chrono::system_clock::time_point at) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  const auto part = ms % 1000;
  // The remainder keeps the sign, so -1 ms gives -1 and becomes 999.
  return static_cast<uint32_t>(part < 0 ? part + 1000 : part);  // times before 1970 too
}

void Face::Awake() {
  if (seedFixed) return;
  platform::Random::Seed(MillisecondOf(clock ? clock() : std::chrono::system_clock::now()));
}

}  // namespace hymnal
