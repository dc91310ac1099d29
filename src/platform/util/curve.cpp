/*
 * Builds lists of keys in time order and evaluates them as piecewise cubics. Evaluate finds its
 * segment by binary search, so it depends on the order that the sorting constructor sets up and
 * AddKey preserves.
 */
#include "platform/util/curve.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
bool EarlierTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), EarlierTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Linear(0, 0, 2, 6) gets slope 3 at both keys. Equal times would divide by zero; with slope 0
  // the two keys form a jump from v0 to v1.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}}); }

AnimationCurve AnimationCurve::FromJson(const JsonNode& node, int* badEntries) {
  std::vector<Keyframe> keys;
  int bad = 0;
  if (!node.IsArray()) {
    // Absent: an empty curve, nothing wrong. Anything else is one bad entry.
    if (badEntries) *badEntries = node.Exists() ? 1 : 0;
    return AnimationCurve();
  }
  for (JsonNode entry : node) {
    Keyframe k;
    if (entry.IsArray() && entry.Count() >= 2 && entry[0].IsNumber() && entry[1].IsNumber()) {
      k = {entry[0].AsFloat(), entry[1].AsFloat(), entry[2].AsFloat(), entry[3].AsFloat()};
    } else if (entry.IsObject() && entry["time"].IsNumber() && entry["value"].IsNumber()) {
      k = {entry["time"].AsFloat(), entry["value"].AsFloat(), entry["inTangent"].AsFloat(),
           entry["outTangent"].AsFloat()};
    } else {
      ++bad;
      continue;
    }
    // A NaN time compares false with everything, which breaks the ordering that the sort and the
    // searches need. Tangents are not checked here, since an infinite one is a valid step.
    if (!std::isfinite(k.time) || !std::isfinite(k.value)) {
      ++bad;
      continue;
    }
    keys.push_back(k);
  }
  if (badEntries) *badEntries = bad;
  return AnimationCurve(std::move(keys));
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // Lands after keys of the same time: adding time 1 to keys at 0, 1, 1, 2 returns index 3.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierTime);
  at = keys_.insert(at, key);
  return static_cast<int>(at - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // With the next check this leaves t strictly between the first and last times, so the search
  // below finds neither begin() nor end(). NaN takes the first value.
  if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // First key after t; the segment is [right - 1, right] and has a positive span.
  auto right =
      std::upper_bound(keys_.begin(), keys_.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& a = *(right - 1);
  const Keyframe& b = *right;
  float span = b.time - a.time;
  // At t == a.time the tangent's weight is 0, and 0 times infinity would be NaN.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (t - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per time unit while s runs from 0 to 1, so span rescales them. Flat keys
  // (0, 0) and (2, 10) at t = 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace platform
