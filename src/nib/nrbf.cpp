#include "nib/nrbf.h"

#include <cstdint>

namespace Nib::Nrbf {
namespace {

constexpr unsigned char RECORD_HEADER = 0x00;
constexpr unsigned char RECORD_STRING = 0x06;  // BinaryObjectString
constexpr unsigned char RECORD_END = 0x0B;     // MessageEnd
constexpr int32_t ROOT_ID = 1;
constexpr int32_t HEADER_ID = -1;
constexpr int32_t MAJOR_VERSION = 1;
constexpr int32_t MINOR_VERSION = 0;

void PutInt32(std::string& out, int32_t value) {
  auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; i++) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  bool Byte(unsigned char& out) {
    if (at_ >= bytes_.size()) return false;
    out = static_cast<unsigned char>(bytes_[at_++]);
    return true;
  }
  bool Int32(int32_t& out) {
    if (bytes_.size() - at_ < 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; i++) u |= uint32_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    at_ += 4;
    out = static_cast<int32_t>(u);
    return true;
  }
  bool Take(size_t n, std::string_view& out) {
    if (bytes_.size() - at_ < n) return false;
    out = bytes_.substr(at_, n);
    at_ += n;
    return true;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

bool Fail(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

std::string EncodeLength(size_t length) {
  std::string out;
  do {
    auto group = static_cast<unsigned char>(length & 0x7f);
    length >>= 7;
    if (length != 0) group |= 0x80;
    out.push_back(static_cast<char>(group));
  } while (length != 0);
  return out;
}

std::string WriteString(std::string_view text) {
  std::string out;
  out.reserve(HEADER_BYTES + 5 + 5 + text.size() + 1);
  out.push_back(static_cast<char>(RECORD_HEADER));
  PutInt32(out, ROOT_ID);
  PutInt32(out, HEADER_ID);
  PutInt32(out, MAJOR_VERSION);
  PutInt32(out, MINOR_VERSION);
  out.push_back(static_cast<char>(RECORD_STRING));
  PutInt32(out, ROOT_ID);
  out += EncodeLength(text.size());
  out += text;
  out.push_back(static_cast<char>(RECORD_END));
  return out;
}

std::optional<std::string> ReadString(std::string_view stream, std::string* error) {
  Cursor in(stream);
  unsigned char kind = 0;
  int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  if (!in.Byte(kind) || kind != RECORD_HEADER || !in.Int32(rootId) || !in.Int32(headerId) || !in.Int32(major) ||
      !in.Int32(minor)) {
    Fail(error, "no serialization header");
    return std::nullopt;
  }
  if (major != MAJOR_VERSION || minor != MINOR_VERSION) {
    Fail(error, "unknown serialization version");
    return std::nullopt;
  }
  int32_t objectId = 0;
  if (!in.Byte(kind) || kind != RECORD_STRING || !in.Int32(objectId)) {
    Fail(error, "no string record after the header");
    return std::nullopt;
  }
  if (objectId != rootId) {
    Fail(error, "the root object is not the string");
    return std::nullopt;
  }
  // Length: at most 5 groups of 7 bits; the fifth may only hold the top 3 bits of an int32.
  uint64_t length = 0;
  for (int shift = 0;; shift += 7) {
    unsigned char group = 0;
    if (shift > 28 || !in.Byte(group)) {
      Fail(error, "bad string length prefix");
      return std::nullopt;
    }
    if (shift == 28 && group > 0x07) {
      Fail(error, "string length past the int32 range");
      return std::nullopt;
    }
    length |= uint64_t{group & 0x7fu} << shift;
    if ((group & 0x80) == 0) break;
  }
  std::string_view text;
  if (!in.Take(static_cast<size_t>(length), text)) {
    Fail(error, "the string is cut short");
    return std::nullopt;
  }
  if (!in.Byte(kind) || kind != RECORD_END) {
    Fail(error, "no message end after the string");
    return std::nullopt;
  }
  return std::string(text);
}

}  // namespace Nib::Nrbf
