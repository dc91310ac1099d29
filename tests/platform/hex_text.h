#pragma once
// Bytes as lower-case hex, the form test vectors and the openssl tool print digests in.
#include <string>
#include <string_view>

namespace platform::testing {

inline std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace platform::testing
