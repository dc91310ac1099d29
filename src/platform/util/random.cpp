#include "platform/util/random.h"

namespace platform {

std::mt19937& Random::Generator() {
  static std::mt19937 generator{5489u};
  return generator;
}

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Draw through 64-bit arithmetic so wide ranges cannot overflow.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  std::uniform_int_distribution<uint64_t> dist(0, span - 1);
  return static_cast<int>(minInclusive + static_cast<int64_t>(dist(Generator())));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  const uint32_t bits = Generator()() >> 8;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace platform
