#include "platform/util/float_text.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::FloatText {
namespace {

// Longest text: a sign, 17 digits, a point and "e-308".
constexpr int MAX_TEXT = 32;

char* Repeat(char* out, char c, int count) {
  for (int i = 0; i < count; ++i) *out++ = c;
  return out;
}

// The exact digits of a whole number below 10^22: fixed notation gives a large whole number's
// own digits, not its shortest ones padded with zeros (2^70 is 1180591620717411303424).
template <typename T>
char* WriteWhole(char* out, T value) {
  if (value < static_cast<T>(9223372036854775808.0))
    return std::to_chars(out, out + 20, static_cast<uint64_t>(value)).ptr;
  int exponent = 0;
  auto mantissa = static_cast<uint64_t>(std::ldexp(std::frexp(value, &exponent), 53));
  exponent -= 53;      // value = mantissa * 2^exponent, exponent > 0 here
  uint8_t digits[32];  // least significant first
  int n = 0;
  for (; mantissa != 0; mantissa /= 10) digits[n++] = static_cast<uint8_t>(mantissa % 10);
  for (int i = 0; i < exponent; ++i) {
    int carry = 0;
    for (int j = 0; j < n; ++j) {
      int d = digits[j] * 2 + carry;
      digits[j] = static_cast<uint8_t>(d % 10);
      carry = d / 10;
    }
    if (carry != 0) digits[n++] = static_cast<uint8_t>(carry);
  }
  while (n > 0) *out++ = static_cast<char>('0' + digits[--n]);
  return out;
}

// Writes value, whose shortest significand is digits (n of them, no trailing zeros) times
// 10^exponent, in the shorter notation.
template <typename T>
char* Lay(char* out, T value, const char* digits, int n, int exponent) {
  int point = n + exponent;  // digits before the decimal point in fixed notation
  int sciExponent = point - 1;
  int absExponent = sciExponent < 0 ? -sciExponent : sciExponent;
  int sciLength = n + (n > 1 ? 1 : 0) + 2 + (absExponent >= 100 ? 3 : 2);
  int fixedLength = exponent >= 0 ? point : point > 0 ? n + 1 : 2 - exponent;
  if (fixedLength <= sciLength) {
    if (exponent > 0) return WriteWhole(out, value);
    if (point >= n) return std::copy(digits, digits + n, out);
    if (point > 0) {
      out = std::copy(digits, digits + point, out);
      *out++ = '.';
      return std::copy(digits + point, digits + n, out);
    }
    *out++ = '0';
    *out++ = '.';
    out = Repeat(out, '0', -point);
    return std::copy(digits, digits + n, out);
  }
  *out++ = digits[0];
  if (n > 1) {
    *out++ = '.';
    out = std::copy(digits + 1, digits + n, out);
  }
  *out++ = 'e';
  *out++ = sciExponent < 0 ? '-' : '+';
  if (absExponent < 10) *out++ = '0';
  return std::to_chars(out, out + 3, absExponent).ptr;
}

template <typename T>
std::to_chars_result Write(char* first, char* last, T value) {
  char text[MAX_TEXT];
  char* end = text;
  if (std::signbit(value)) *end++ = '-';
  if (std::isnan(value)) {
    end = std::copy_n("nan", 3, end);
  } else if (std::isinf(value)) {
    end = std::copy_n("inf", 3, end);
  } else if (value == 0) {
    *end++ = '0';
  } else {
    // Dragonbox gives the shortest significand that reads back as the value, and its power of ten.
    T magnitude = std::fabs(value);
    auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
    auto significand = decimal.significand;
    int exponent = decimal.exponent;
    while (significand % 10 == 0) {
      significand /= 10;
      ++exponent;
    }
    char digits[20];
    char* digitsEnd = std::to_chars(digits, digits + sizeof digits, significand).ptr;
    end = Lay(end, magnitude, digits, static_cast<int>(digitsEnd - digits), exponent);
  }
  size_t length = static_cast<size_t>(end - text);
  if (static_cast<size_t>(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc()};
}

// True when [first, last) holds a non-zero digit before its exponent.
bool HasNonZeroDigit(const char* first, const char* last) {
  for (const char* p = first; p != last && *p != 'e' && *p != 'E'; ++p)
    if (*p >= '1' && *p <= '9') return true;
  return false;
}

template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  T parsed = 0;
  auto [ptr, ec] = fast_float::from_chars(first, last, parsed);
  if (ec != std::errc()) return {ptr, ec};
  // fast_float saturates where std::from_chars reports the range: finite digits that became an
  // infinity or, though not all zeros, a zero.
  const char* digits = *first == '-' ? first + 1 : first;
  bool finiteText = *digits == '.' || (*digits >= '0' && *digits <= '9');
  if (finiteText && (std::isinf(parsed) || (parsed == 0 && HasNonZeroDigit(digits, ptr))))
    return {ptr, std::errc::result_out_of_range};
  value = parsed;
  return {ptr, ec};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) { return Write(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, float value) { return Write(first, last, value); }

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Read(first, last, value);
}

}  // namespace platform::FloatText
