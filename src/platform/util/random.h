#pragma once
#include <cstdint>
#include <random>

namespace platform {

// The one random generator the game shares. Integer draws exclude the upper
// bound; real draws include both bounds. Seed it to make a run repeatable.
class Random {
 public:
  static void Seed(uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // 0..1, both ends included
  static std::mt19937& Generator();
};

}  // namespace platform
