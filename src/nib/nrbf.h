#pragma once
// The binary object-serialization stream (MS-NRBF) of one string, the envelope of encrypted
// record files:
//   17 bytes  header record: 00, root id 1, header id -1, major version 1, minor version 0
//             (int32 values, little-endian)
//    5 bytes  string record: 06, object id 1
//   1..5      byte length of the string, 7 bits per byte, lowest group first, high bit set on
//             every byte but the last
//    n bytes  the string (UTF-8)
//    1 byte   message end: 0B
#include <optional>
#include <string>
#include <string_view>

namespace Nib::Nrbf {

constexpr size_t HEADER_BYTES = 17;
// The longest string the format can carry (its length is a non-negative int32).
constexpr size_t MAX_STRING_BYTES = 0x7fffffff;

// The whole stream holding `text` (at most MAX_STRING_BYTES long).
std::string WriteString(std::string_view text);

// The string of a stream written as above. Fails (nullopt, `error` set to a short reason) on a
// wrong header, another record kind, a root id that is not the string's object id, a length
// prefix longer than 5 bytes or past the int32 range, missing bytes, or no message end.
// Bytes after the message end are ignored, as the format's readers do.
std::optional<std::string> ReadString(std::string_view stream, std::string* error = nullptr);

// The 7-bit length prefix alone (exposed for tests).
std::string EncodeLength(size_t length);

}  // namespace Nib::Nrbf
