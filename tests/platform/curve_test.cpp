/*
 * Checks how AnimationCurve evaluates, takes new keys and reads keys from JSON. Curves are built
 * from factories, key lists, AddKey or a parsed document, then sampled through Evaluate. The keys
 * end up in time order whatever order they came in.
 */
#include "platform/util/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

// A parse error is reported with the parser's own message, and the caller then gets null.
std::shared_ptr<JsonDocument> Parse(const char* text) {
  std::string error;
  auto doc = JsonDocument::Parse(text, &error);
  EXPECT_NE(doc, nullptr) << error;
  return doc;
}

TEST(CurveTest, EvaluatesHermiteSegmentsAndHoldsTheEndsOutsideTheKeys) {
  const float INF = std::numeric_limits<float>::infinity();
  const AnimationCurve linear = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // Out slope 1 at 0, in slope -1 at 1, both values 0: a hump h10 - h11 = s(1 - s).
  const AnimationCurve hump({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f, 0.0f}});
  // Keys given out of order, with a step segment in the middle.
  const AnimationCurve stepped({{2.0f, 5.0f, INF, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f, INF}});
  const struct {
    const char* name;
    // The temporaries among the rows, such as Constant(7.0f), live as long as the array, because
    // braces bind them directly to this reference.
    const AnimationCurve& curve;
    float t;
    float expected;
  } cases[] = {
      {"linear inside", linear, 0.5f, 1.0f},
      {"linear on a key", linear, 2.0f, 4.0f},
      {"linear before", linear, -3.0f, 0.0f},
      {"linear after", linear, 10.0f, 4.0f},
      {"ease middle", ease, 0.5f, 0.5f},
      {"ease quarter", ease, 0.25f, 0.15625f},  // 3s^2 - 2s^3
      {"hump middle", hump, 0.5f, 0.25f},
      {"hump quarter", hump, 0.25f, 0.1875f},
      {"sorted keys", stepped, 0.5f, 2.0f},
      {"step holds", stepped, 1.5f, 3.0f},
      {"step reaches next key", stepped, 2.0f, 5.0f},
      {"one key", AnimationCurve::Constant(7.0f), -1.0f, 7.0f},
      {"no keys", AnimationCurve(), 1.0f, 0.0f},
      {"nan time", linear, std::nanf(""), 0.0f},
  };
  // At a quarter, ease gives 3 * 0.0625 - 2 * 0.015625 = 0.15625 and hump 0.25 * 0.75 = 0.1875.
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(CurveTest, KeysOfEqualTimeMakeAJump) {
  AnimationCurve curve;
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(2.0f, 0.0f);
  // AddKey returns the index at which the key landed in time order, here between the keys at 0 and
  // 2.
  EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
  EXPECT_EQ(curve.AddKey(1.0f, 20.0f), 2);  // after the key of equal time
  EXPECT_NEAR(curve.Evaluate(0.999f), 10.0f, 0.01f);
  // Exactly at the shared time the later key wins.
  EXPECT_EQ(curve.Evaluate(1.0f), 20.0f);
  EXPECT_NEAR(curve.Evaluate(1.001f), 20.0f, 0.01f);
}

TEST(CurveTest, ReadsBothKeyFormsAndCountsBadEntries) {
  auto doc = Parse(R"([[0, 0], {"time": 1, "value": 2, "inTangent": 0.5, "outTangent": 0.5},
                       [2, 4, 1, 1], "key", [3], {"time": "late"}])");
  // Starts at -1 to show that the count is written. The three bad entries, "key", [3] and the one
  // with a text time, are skipped and the rest are kept.
  int bad = -1;
  AnimationCurve curve = AnimationCurve::FromJson(doc->Root(), &bad);
  EXPECT_EQ(bad, 3);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[1].inTangent, 0.5f);
  EXPECT_EQ(curve.Evaluate(1.0f), 2.0f);

  auto notList = Parse(R"({"time": 0})");
  // A root that is not a list counts as one bad entry, and the count is set afresh, not added to
  // the earlier 3.
  AnimationCurve none = AnimationCurve::FromJson(notList->Root(), &bad);
  EXPECT_EQ(none.length(), 0);
  EXPECT_EQ(bad, 1);
}

}  // namespace
}  // namespace platform
