#include "platform/util/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

// FloatText stands in for floating-point <charconv> where a standard library lacks it; on this
// build the standard one is there, and is the reference: every byte, pointer and error agrees.
namespace platform {
namespace {

template <typename T>
std::string StdText(T v) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

template <typename T>
std::string OurText(T v) {
  char buffer[64];
  return std::string(buffer, FloatText::ToChars(buffer, buffer + sizeof buffer, v).ptr);
}

template <typename T>
auto Bits(T v) {
  std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t> bits;
  std::memcpy(&bits, &v, sizeof v);
  return bits;
}

// Reads text both ways into a value that starts as a sentinel, so an untouched value shows.
template <typename T>
::testing::AssertionResult ReadsAlike(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  T ours = T(7.25), theirs = T(7.25);
  auto r = FloatText::FromChars(first, last, ours);
  auto s = std::from_chars(first, last, theirs);
  if (Bits(ours) == Bits(theirs) && r.ptr == s.ptr && r.ec == s.ec) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (sizeof(T) == 8 ? "double" : "float") << " \"" << text << "\": ours "
                                       << ours << " at " << (r.ptr - first) << " errc " << static_cast<int>(r.ec)
                                       << ", std " << theirs << " at " << (s.ptr - first) << " errc "
                                       << static_cast<int>(s.ec);
}

// The same text as std::to_chars, and the same {ptr, errc} into every buffer too small for it.
template <typename T>
::testing::AssertionResult WritesAlike(T v) {
  std::string expected = StdText(v);
  std::string actual = OurText(v);
  if (actual != expected)
    return ::testing::AssertionFailure() << "wrote \"" << actual << "\", std wrote \"" << expected << "\"";
  for (size_t size = 0; size <= expected.size(); ++size) {
    char ours[64], theirs[64];
    auto r = FloatText::ToChars(ours, ours + size, v);
    auto s = std::to_chars(theirs, theirs + size, v);
    if (r.ptr - ours != s.ptr - theirs || r.ec != s.ec)
      return ::testing::AssertionFailure() << "\"" << expected << "\" into " << size << " bytes differs";
  }
  return ::testing::AssertionSuccess();
}

TEST(FloatTextTest, WritesWhatToCharsWrites) {
  using D = std::numeric_limits<double>;
  using F = std::numeric_limits<float>;
  const struct {
    double value;
    const char* text;
  } doubles[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1233.3333333333333, "1233.3333333333333"},
      {100000.0, "1e+05"},  // shorter than "100000"
      {10000.0, "10000"},   // a tie goes to fixed
      {123456.0, "123456"},
      {1e-4, "1e-04"},
      {1.5e-4, "0.00015"},  // a tie goes to fixed
      {1e-5, "1e-05"},
      {1e-7, "1e-07"},
      {1.25e-7, "1.25e-07"},
      {1e15, "1e+15"},
      {1e16, "1e+16"},
      {1e20, "1e+20"},
      {1e21, "1e+21"},
      {1e22, "1e+22"},
      {1e23, "1e+23"},
      {1e100, "1e+100"},
      {1e-100, "1e-100"},
      {9007199254740993.0, "9007199254740992"},
      {123456789012345680000.0, "123456789012345683968"},  // a whole number keeps its own digits
      {std::ldexp(1.0, 70), "1180591620717411303424"},
      {D::max(), "1.7976931348623157e+308"},
      {D::lowest(), "-1.7976931348623157e+308"},
      {D::min(), "2.2250738585072014e-308"},
      {D::denorm_min(), "5e-324"},
      {std::nextafter(D::min(), 0.0), "2.225073858507201e-308"},
      {D::epsilon(), "2.220446049250313e-16"},
      {D::infinity(), "inf"},
      {-D::infinity(), "-inf"},
      {D::quiet_NaN(), "nan"},
      {-D::quiet_NaN(), "-nan"},
      {D::signaling_NaN(), "nan"},
  };
  for (const auto& c : doubles) {
    EXPECT_EQ(StdText(c.value), c.text);  // the table itself is what the standard library writes
    EXPECT_TRUE(WritesAlike(c.value)) << c.text;
  }
  const struct {
    float value;
    const char* text;
  } floats[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f, "0.1"},
      {27.9f, "27.9"},
      {16777216.0f, "16777216"},
      {16777217.0f, "16777216"},
      {1e10f, "1e+10"},
      {3.4e12f, "3.4e+12"},
      {123456789e3f, "123456790528"},
      {1e-7f, "1e-07"},
      {F::max(), "3.4028235e+38"},
      {F::min(), "1.1754944e-38"},
      {F::denorm_min(), "1e-45"},
      {F::infinity(), "inf"},
      {-F::quiet_NaN(), "-nan"},
  };
  for (const auto& c : floats) {
    EXPECT_EQ(StdText(c.value), c.text);
    EXPECT_TRUE(WritesAlike(c.value)) << c.text;
  }
  for (int p = -330; p <= 310; ++p) {
    double d = std::pow(10.0, p);
    ASSERT_TRUE(WritesAlike(d)) << "1e" << p;
    ASSERT_TRUE(WritesAlike(static_cast<float>(d))) << "1e" << p;
  }
}

TEST(FloatTextTest, ReadsWhatFromCharsReads) {
  const char* texts[] = {
      // plain numbers and their shapes
      "0", "-0", "1", "-2.5", ".5", "5.", "1.e1", "0.1", "00000000000000000000000001", "1e5x", "1e", "1e+", "1e-",
      "10e-1", "1E5", "0x10", "0x1p3", "12,5", "1 2",
      // not a number
      "", "-", ".", "-.", "+1", " 1", "e5", "-.e1", "x",
      // the ends of the ranges
      "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "3.4028235e38", "3.4028236e38",
      "1e39", "1e400", "-1e400", "1e99999999999999999999", "2.2250738585072014e-308", "4.9e-324", "5e-324",
      "2.4703282292062328e-324", "2.4703282292062327e-324", "1e-45", "7e-46", "1e-400", "-1e-400",
      "1e-99999999999", "0e99999999999", "0.0e-99999", "0.0000000000000000000000000000000000000000001e-300",
      "123456789012345678901234567890e-400",
      // more digits than a double holds, rounding either way
      "1.00000000000000011102230246251565404236316680908203125",
      "1.00000000000000011102230246251565404236316680908203126", "9007199254740993", "9007199254740993.0000000001",
      // names
      "inf", "-inf", "INF", "infinity", "Infinity", "infin", "nan", "-nan", "NaN", "nan(abc)", "nan(", "nan(a b)",
      "nan()", "nanx", "-in"};
  for (const char* text : texts) {
    EXPECT_TRUE(ReadsAlike<double>(text));
    EXPECT_TRUE(ReadsAlike<float>(text));
  }
  // Text stops where the range ends, not at a terminator.
  const std::string tail = "12.5e3";
  for (size_t n = 0; n <= tail.size(); ++n) {
    EXPECT_TRUE(ReadsAlike<double>(tail.substr(0, n)));
    EXPECT_TRUE(ReadsAlike<float>(tail.substr(0, n)));
  }
}

TEST(FloatTextTest, MatchesCharconvOnRandomValuesAndText) {
  std::mt19937_64 random(20270104);
  int failures = 0;
  auto check = [&failures](::testing::AssertionResult result) {
    if (!result && ++failures <= 10) ADD_FAILURE() << result.message();
  };
  // Any bit pattern: written alike, and its text read back alike.
  for (int i = 0; i < 2000000; ++i) {
    uint64_t bits = random();
    double d;
    float f;
    std::memcpy(&d, &bits, sizeof d);
    std::memcpy(&f, &bits, sizeof f);
    std::string dText = OurText(d), fText = OurText(f);
    if (dText != StdText(d)) check(WritesAlike(d));
    if (fText != StdText(f)) check(WritesAlike(f));
    check(ReadsAlike<double>(dText));
    check(ReadsAlike<float>(fText));
  }
  // Whole numbers and powers of two near the borders of fixed notation, which random bits
  // seldom reach.
  for (int i = 0; i < 200000; ++i) {
    int power = static_cast<int>(random() % 100) - 30;
    double d = std::ldexp(static_cast<double>(random() >> 11), power - 53);
    float f = std::ldexp(static_cast<float>(random() >> 40), power - 24);
    if (OurText(d) != StdText(d)) check(WritesAlike(d));
    if (OurText(f) != StdText(f)) check(WritesAlike(f));
  }
  // Text made of number pieces, most of it malformed.
  const char* pieces[] = {
      "0",   "1", "9", "5", "00000000000", "12345678901234567890", ".", "e", "E", "-", "+", "e-400", "e400", "inf",
      "nan", "(", ")", "x", "0x"};
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    for (int n = static_cast<int>(random() % 6); n >= 0; --n) text += pieces[random() % std::size(pieces)];
    check(ReadsAlike<double>(text));
    check(ReadsAlike<float>(text));
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace platform
