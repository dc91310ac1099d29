#pragma once
// Designer curves: keys of (time, value) with in and out tangents, evaluated as cubic Hermite
// segments between neighbouring keys. Before the first key the curve holds the first value,
// after the last it holds the last. An infinite tangent makes a step: the segment holds its
// left value until the next key.
#include "platform/util/json.h"

#include <string>
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key (value per time unit)
  float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time (keys of equal time keep their order and
  // make a jump).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1) with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float value);

  // Reads a list of keys, each [time, value, inTangent, outTangent] (tangents optional, 0) or
  // {"time", "value", "inTangent", "outTangent"}. Entries that are neither are left out and
  // counted in *badEntries when given.
  static AnimationCurve FromJson(const JsonNode& node, int* badEntries = nullptr);

  // The value at time t; 0 for a curve without keys.
  float Evaluate(float t) const;

  // Adds a key, keeping the keys sorted; returns its index.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
