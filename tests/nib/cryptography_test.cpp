// The cipher of encrypted records: checked against the openssl command-line tool, then its
// length rules and the ways a ciphertext can be bad.
#include "nib/cryptography.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "nib_test_support.h"
#include "platform/hex_text.h"

namespace {

using platform::testing::Hex;

// Test-only secrets of the right lengths (20, 18 and 16 characters).
Nib::Device TestDevice() {
  Nib::Device d;
  d.passwordHash = "11110000111100001111";
  d.saltKey = "000011110000111100";
  d.viKey = "1100110011001100";
  return d;
}

// Output of a shell command, without its trailing line break.
std::string RunTool(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST(Cryptography, MatchesTheOpensslTool) {
  const Nib::Device device = TestDevice();
  const std::string json = R"({"enableMusic":true,"enableSound":true})";  // 39 bytes

  // The key by the tool's PBKDF2 (HMAC-SHA1, 1000 rounds, 32 bytes).
  std::string toolKey =
      RunTool("openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:" + device.passwordHash +
              " -kdfopt salt:" + device.saltKey + " -kdfopt iter:1000 PBKDF2 | tr -d ':' | tr 'A-F' 'a-f'");
  auto key = Nib::Cryptography::DeriveKey(device.passwordHash, device.saltKey);
  ASSERT_EQ(toolKey, Hex(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())));

  // The ciphertext by the tool, key and IV in hex, -nopad over the zero-filled input.
  std::string name = (std::filesystem::temp_directory_path() / "nib_vector_XXXXXX").string();
  int fd = mkstemp(name.data());
  ASSERT_GE(fd, 0);
  close(fd);
  const std::filesystem::path input = name;
  std::string filled = json + std::string(48 - json.size(), '\0');
  nibtest::WriteBytes(input, filled);
  std::string tool = RunTool("openssl enc -aes-256-cbc -nosalt -nopad -K " + toolKey + " -iv " +
                             Hex(device.viKey) + " -a -A -in " + input.string());
  std::filesystem::remove(input);

  auto ours = Nib::Cryptography::Encrypt(json, device);
  ASSERT_TRUE(ours);
  EXPECT_EQ(*ours, tool);
  EXPECT_EQ(ours->size(), 64u);
  EXPECT_EQ(Nib::Cryptography::Decrypt(*ours, device), json);
}

TEST(Cryptography, ZeroFillToWholeBlocks) {
  // JSON bytes -> Base64 characters: nothing is added to a whole block, a partial block is
  // filled, and the text never gains a block of padding.
  const std::pair<size_t, size_t> cases[] = {{1, 24},  {15, 24}, {16, 24}, {17, 44},
                                             {31, 44}, {32, 44}, {33, 64}, {48, 64}};
  const auto device = TestDevice();
  for (auto [bytes, chars] : cases) {
    std::string text(bytes, 'x');
    auto out = Nib::Cryptography::Encrypt(text, device);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), chars) << bytes << " bytes";
    EXPECT_EQ(Nib::Cryptography::Decrypt(*out, device), text) << bytes << " bytes";
  }
}

TEST(Cryptography, DecryptDropsOnlyTrailingNuls) {
  const auto device = TestDevice();
  std::string text("a\0b", 3);
  auto out = Nib::Cryptography::Encrypt(text + std::string(3, '\0'), device);
  ASSERT_TRUE(out);
  EXPECT_EQ(Nib::Cryptography::Decrypt(*out, device), text);
}

TEST(Cryptography, WrongSecretGivesOtherText) {
  const auto device = TestDevice();
  const std::string json = R"({"gold":12})";
  auto out = Nib::Cryptography::Encrypt(json, device);
  ASSERT_TRUE(out);
  for (int which = 0; which < 3; which++) {
    auto other = device;
    std::string& secret = which == 0 ? other.passwordHash : which == 1 ? other.saltKey : other.viKey;
    secret[0] = secret[0] == '0' ? '1' : '0';
    auto back = Nib::Cryptography::Decrypt(*out, other);
    EXPECT_NE(back, json) << which;
  }
}

TEST(Cryptography, BadCiphertextFails) {
  const auto device = TestDevice();
  const std::pair<const char*, bool> cases[] = {
      {"abc", false},                                   // not a multiple of 4 characters
      {"ab!d", false},                                  // not in the alphabet
      {"ab=d", false},                                  // padding inside
      {"a===", false},                                  // three padding characters
      {"QUJD\nREVG", false},                            // line breaks are not allowed
      {"AAAA", false},                                  // 3 bytes: not a whole block
      {"AAAAAAAAAAAAAAAAAAAAAA==", true},               // 16 bytes: one block
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==", false},  // 25 bytes
  };
  for (auto [text, ok] : cases) {
    std::string error;
    auto out = Nib::Cryptography::Decrypt(text, device, &error);
    EXPECT_EQ(out.has_value(), ok) << text;
    EXPECT_EQ(error.empty(), ok) << text;
  }
}

TEST(Cryptography, Base64IsStandard) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Nib::Cryptography::EncodeBase64(bytes), text);
    EXPECT_EQ(Nib::Cryptography::DecodeBase64(text), bytes);
  }
}

TEST(Cryptography, IvOfWrongLengthFailsInsteadOfReadingPastIt) {
  auto device = TestDevice();
  device.viKey = "short";
  std::string error;
  EXPECT_FALSE(Nib::Cryptography::Encrypt("{}", device, &error));
  EXPECT_FALSE(Nib::Cryptography::Decrypt("AAAAAAAAAAAAAAAAAAAAAA==", device, &error));
  EXPECT_EQ(error.find("short"), std::string::npos);
}

}  // namespace
