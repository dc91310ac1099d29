#include "nib/record_json.h"

#include "platform/util/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Nib::RecordJson {

Ordered WriteFloat(float value) {
  if (!std::isfinite(value)) return Ordered(nullptr);  // JSON has no NaN or infinity
  // The shortest decimal text that reads back as this float, kept as the double of that text,
  // so 0.1f is written as 0.1 rather than 0.10000000149011612.
  char text[32];
  auto [end, ec] = platform::FloatText::ToChars(text, text + sizeof text - 1, value);
  if (ec != std::errc()) return Ordered(static_cast<double>(value));
  *end = '\0';
  return Ordered(std::strtod(text, nullptr));
}

bool ReadBool(const Json& node, bool& out) {
  if (!node.is_boolean()) return false;
  out = node.get<bool>();
  return true;
}

bool ReadInt(const Json& node, int& out) {
  constexpr auto LOW = std::numeric_limits<int32_t>::min();
  constexpr auto HIGH = std::numeric_limits<int32_t>::max();
  if (node.is_number_unsigned()) {
    auto v = node.get<uint64_t>();
    if (v > static_cast<uint64_t>(HIGH)) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (node.is_number_integer()) {
    auto v = node.get<int64_t>();
    if (v < LOW || v > HIGH) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (node.is_number_float()) {
    // 3.0 reads as 3; 3.5 or a value out of range does not read.
    double v = node.get<double>();
    if (!(v >= LOW && v <= HIGH) || std::trunc(v) != v) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

bool ReadByte(const Json& node, uint8_t& out) {
  int v = 0;
  if (!ReadInt(node, v) || v < 0 || v > 255) return false;
  out = static_cast<uint8_t>(v);
  return true;
}

bool ReadFloat(const Json& node, float& out) {
  if (node.is_null()) {
    // What a NaN or an infinity was written as.
    out = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  if (!node.is_number()) return false;
  double v = node.get<double>();
  constexpr double MAX = std::numeric_limits<float>::max();
  if (v > MAX) {
    out = std::numeric_limits<float>::infinity();
  } else if (v < -MAX) {
    out = -std::numeric_limits<float>::infinity();
  } else {
    out = static_cast<float>(v);
  }
  return true;
}

bool ReadString(const Json& node, std::string& out) {
  if (!node.is_string()) return false;
  out = node.get<std::string>();
  return true;
}

std::string Dump(const Ordered& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Nib::RecordJson
