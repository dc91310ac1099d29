// The MS-NRBF envelope of encrypted records: byte layout, the 7-bit length prefix, and every
// way a stream can be cut or wrong.
#include "nib/nrbf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes ints so that values such as 0xff can be listed as they are, and appends them one by one,
// which keeps zero bytes inside the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Little-endian fields after the type byte: root id 1 at offset 1, header id -1 at 5, major
// version 1 at 9, minor version 0 at 13. The string record follows at 17.
const std::string HEADER = Bytes({0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0});
const std::string STRING_RECORD = Bytes({0x06, 1, 0, 0, 0});

TEST(Nrbf, StreamLayout) {
  std::string stream = Nib::Nrbf::WriteString("abc");
  EXPECT_EQ(stream, HEADER + STRING_RECORD + Bytes({3}) + "abc" + Bytes({0x0b}));
  EXPECT_EQ(Nib::Nrbf::HEADER_BYTES, HEADER.size());
}

TEST(Nrbf, LengthPrefixSevenBitsLowFirst) {
  // Seven bits a byte, the high bit set while more follow: 300 is 2 * 128 + 44, so 44 + 0x80 =
  // 0xac comes first, then 2. The int32 maximum needs five bytes, the last holding its top three
  // bits.
  const std::pair<size_t, std::string> cases[] = {
      {0, Bytes({0x00})},
      {1, Bytes({0x01})},
      {127, Bytes({0x7f})},
      {128, Bytes({0x80, 0x01})},
      {300, Bytes({0xac, 0x02})},
      {16383, Bytes({0xff, 0x7f})},
      {16384, Bytes({0x80, 0x80, 0x01})},
      {0x7fffffff, Bytes({0xff, 0xff, 0xff, 0xff, 0x07})},
  };
  for (const auto& [length, prefix] : cases) EXPECT_EQ(Nib::Nrbf::EncodeLength(length), prefix) << length;
}

TEST(Nrbf, RoundTripAcrossPrefixSizes) {
  for (size_t length : {size_t{0}, size_t{127}, size_t{128}, size_t{16384}, size_t{70000}}) {
    std::string text(length, 'Q');
    auto back = Nib::Nrbf::ReadString(Nib::Nrbf::WriteString(text));
    ASSERT_TRUE(back) << length;
    EXPECT_EQ(*back, text);
  }
}

TEST(Nrbf, BytesAfterTheMessageEndAreIgnored) {
  auto back = Nib::Nrbf::ReadString(Nib::Nrbf::WriteString("xy") + "trailing");
  EXPECT_EQ(back, "xy");
}

TEST(Nrbf, BadStreamsFail) {
  const std::string good = Nib::Nrbf::WriteString("hello");
  auto patched = [&](size_t at, int value) {
    std::string s = good;
    s[at] = static_cast<char>(value);
    return s;
  };
  // The good stream is 29 bytes: object id at 18, length 5 at 22, text from 23 to 27, end byte at
  // 28. Patching 22 to 0x7f claims 127 bytes where six are left; the length past int32 decodes to
  // 0x8fffffff.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"cut in the header", good.substr(0, 10)},
      {"cut before the length", good.substr(0, 22)},
      {"cut in the string", good.substr(0, 25)},
      {"no message end", good.substr(0, good.size() - 1)},
      {"other end byte", patched(good.size() - 1, 0x0c)},
      {"not a header record", patched(0, 0x01)},
      {"major version 2", patched(9, 2)},
      {"minor version 1", patched(13, 1)},
      {"not a string record", patched(17, 0x05)},
      {"object id is not the root", patched(18, 2)},
      {"length longer than the data", patched(22, 0x7f)},
      {"length prefix of 6 bytes", HEADER + STRING_RECORD + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})},
      {"length past int32", HEADER + STRING_RECORD + Bytes({0xff, 0xff, 0xff, 0xff, 0x08})},
      {"length prefix cut", HEADER + STRING_RECORD + Bytes({0x80})},
  };
  for (const auto& [what, stream] : cases) {
    std::string error;
    EXPECT_FALSE(Nib::Nrbf::ReadString(stream, &error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

}  // namespace
