// The crypto primitives: published vectors and the inputs they refuse, on every library this
// test has (the configured one, and the other one when it is found), then both libraries on the
// same random inputs, byte for byte.
#include "platform/crypto/crypto_library.h"
#include "platform/hex_text.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::CipherDirection;
using platform::CryptoLibrary;
using platform::testing::Hex;

// The tests loop over this list and add Name() to most failure messages, so a failure can be
// traced to one library.
std::vector<const CryptoLibrary*> Libraries() {
#ifdef HYMNAL_CRYPTO_BOTH
  return {&platform::OpensslCrypto(), &platform::MbedtlsCrypto()};
#else
  return {&platform::Crypto()};
#endif
}

// Turns two digits into one byte at a time, so "603d" gives the bytes 0x60 and 0x3d. A single
// digit left at the end is dropped, and std::stoi throws on a pair that does not start with a hex
// digit.
std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// Copies a byte container into a string by its size, so zero bytes inside a digest are kept and
// Hex can print it.
template <class Bytes>
std::string Text(const Bytes& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The caller must pass at least AES_KEY_BYTES bytes: the length is taken from the constant and not
// checked against the view.
CryptoLibrary::AesKey KeyOf(std::string_view bytes) {
  return CryptoLibrary::AesKey(reinterpret_cast<const unsigned char*>(bytes.data()), CryptoLibrary::AES_KEY_BYTES);
}

// Needs at least AES_BLOCK_BYTES bytes, unchecked as in KeyOf. A temporary string passed here
// lives until the end of the full expression, so it covers the cipher call it is written in.
CryptoLibrary::AesIv IvOf(std::string_view bytes) {
  return CryptoLibrary::AesIv(reinterpret_cast<const unsigned char*>(bytes.data()),
                              CryptoLibrary::AES_BLOCK_BYTES);
}

// The output starts as 0x55 bytes, so bytes the library left unwritten would show up in the
// comparison. It uses EXPECT because googletest's ASSERT macros need a function that returns void.
std::string Pbkdf2(const CryptoLibrary& library, std::string_view password, std::string_view salt, int iterations,
                   size_t bytes) {
  std::string out(bytes, '\x55');
  EXPECT_TRUE(library.Pbkdf2HmacSha1(password, salt, iterations,
                                     std::span(reinterpret_cast<unsigned char*>(out.data()), out.size())));
  return out;
}

TEST(CryptoLibrary, AesCbcNistVector) {
  // NIST SP 800-38A, F.2.5 and F.2.6: CBC-AES256, four blocks.
  const std::string key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = FromHex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  // Kept as hex text, unlike the plaintext, so offsets into it count digits: one 16-byte block is
  // 32 digits.
  const std::string cipher =
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
  for (const CryptoLibrary* library : Libraries()) {
    std::string out;
    ASSERT_TRUE(library->AesCbc(CipherDirection::Encrypt, KeyOf(key), IvOf(iv), plain, out)) << library->Name();
    EXPECT_EQ(Hex(out), cipher) << library->Name();
    // The same string receives this result as well; a successful call replaces what it held. Both
    // directions give 64 bytes for 64 bytes, with no padding added.
    ASSERT_TRUE(library->AesCbc(CipherDirection::Decrypt, KeyOf(key), IvOf(iv), FromHex(cipher), out));
    EXPECT_EQ(out, plain) << library->Name();
    // The chain runs across calls: the second block alone, with the first ciphertext block as IV.
    ASSERT_TRUE(library->AesCbc(CipherDirection::Encrypt, KeyOf(key), IvOf(FromHex(cipher.substr(0, 32))),
                                plain.substr(16, 16), out));
    EXPECT_EQ(Hex(out), cipher.substr(32, 32)) << library->Name();
  }
}

TEST(CryptoLibrary, Pbkdf2HmacSha1Rfc6070Vectors) {
  struct Case {
    // Strings with explicit lengths, because the last case has zero bytes inside its password and
    // salt, where a plain C string would end.
    std::string password, salt;
    int iterations;
    // SHA-1 gives 20 bytes per block, so 25 bytes need a second block and 16 use only part of the
    // first.
    size_t bytes;
    const char* key;
  };
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const CryptoLibrary* library : Libraries()) {
    for (const Case& c : cases) {
      EXPECT_EQ(Hex(Pbkdf2(*library, c.password, c.salt, c.iterations, c.bytes)), c.key)
          << library->Name() << " " << c.password << " " << c.iterations;
    }
  }
}

TEST(CryptoLibrary, Sha256Vectors) {
  // The last message is 56 bytes long. With SHA-256's padding byte and 8-byte length it comes to
  // 65, one more than a block, so it needs a second block.
  const std::pair<std::string, const char*> cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  for (const CryptoLibrary* library : Libraries()) {
    for (const auto& [bytes, digest] : cases) {
      auto out = library->Sha256(bytes);
      // The digest is optional and is dereferenced below, so a failure has to end the test here.
      ASSERT_TRUE(out) << library->Name();
      EXPECT_EQ(Hex(Text(*out)), digest) << library->Name() << " \"" << bytes << "\"";
    }
  }
}

TEST(CryptoLibrary, Base64Rfc4648Vectors) {
  // One, two and three bytes left in the last group give two, one and no padding characters. The
  // final case reaches both symbols of the alphabet: 0xfb 0xff 0x00 splits into the 6-bit values
  // 62, 63, 60 and 0, which are "+/8A".
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xfb\xff\x00", 3), "+/8A"},
  };
  for (const CryptoLibrary* library : Libraries()) {
    for (const auto& [bytes, text] : cases) {
      EXPECT_EQ(library->EncodeBase64(bytes), text) << library->Name();
      EXPECT_EQ(library->DecodeBase64(text), bytes) << library->Name() << " " << text;
    }
  }
}

TEST(CryptoLibrary, RefusedInputs) {
  const char* badBase64[] = {
      "abc",            // not a multiple of 4 characters
      "ab!d",           // not in the alphabet
      "ab-_",           // the URL alphabet is not standard Base64
      "ab=d",           // padding inside
      "a===",           // three padding characters
      "====",           // padding alone
      "=AAA",           // padding first
      "QUJDREVG\nRw=",  // line breaks are not allowed
      "QUJD\r\nREVGRw",
      " QUJDREVGRw=",  // nor spaces
      "QUJDREV GR==",
  };
  // Any key and IV of the right size will do, because these inputs are refused for their length.
  const std::string key(32, 'k');
  const std::string iv(16, 'i');
  for (const CryptoLibrary* library : Libraries()) {
    // Refusal is an empty optional, which differs from the empty string that a valid empty text
    // decodes to.
    for (const char* text : badBase64) EXPECT_FALSE(library->DecodeBase64(text)) << library->Name() << " " << text;
    // Bits past the last whole byte are ignored by both libraries: "Zh==" reads as "Zg==".
    EXPECT_EQ(library->DecodeBase64("Zh=="), "f") << library->Name();

    // Lengths on either side of the 16-byte block. The cipher adds no padding itself, so both
    // directions take whole blocks only.
    for (size_t bytes : {1, 15, 17, 47}) {
      std::string out;
      EXPECT_FALSE(library->AesCbc(CipherDirection::Encrypt, KeyOf(key), IvOf(iv), std::string(bytes, 'x'), out))
          << library->Name() << " " << bytes;
      EXPECT_FALSE(library->AesCbc(CipherDirection::Decrypt, KeyOf(key), IvOf(iv), std::string(bytes, 'x'), out))
          << library->Name() << " " << bytes;
    }
    // Empty input is valid and must clear the old text. A padding scheme would have produced a
    // full block here.
    std::string empty = "unchanged";
    EXPECT_TRUE(library->AesCbc(CipherDirection::Encrypt, KeyOf(key), IvOf(iv), "", empty));
    EXPECT_EQ(empty, "");

    for (int iterations : {0, -1}) {
      std::array<unsigned char, 20> out;
      // The fill makes it visible that a refused call does not just leave the output alone but
      // sets it to zero.
      out.fill(0xAA);
      EXPECT_FALSE(library->Pbkdf2HmacSha1("password", "salt", iterations, out)) << library->Name();
      EXPECT_EQ(out, (std::array<unsigned char, 20>{})) << library->Name();
    }
  }
}

#ifdef HYMNAL_CRYPTO_BOTH
// Both libraries over the same random inputs. The large lengths cross the pieces OpenSSL's int
// lengths make it cut input into (3 MiB), which mbed TLS takes whole.
TEST(CryptoLibrary, BothLibrariesGiveTheSameBytes) {
  const CryptoLibrary& a = platform::OpensslCrypto();
  const CryptoLibrary& b = platform::MbedtlsCrypto();
  constexpr size_t PIECE = 3 * (size_t{1} << 20);
  // The lengths sit around the 3-byte Base64 group, the 16-byte AES block and the 64-byte SHA-256
  // block. Of the two large ones, PIECE + 48 is a whole number of AES blocks and PIECE + 1 is not.
  const size_t lengths[] = {0, 1, 2, 3, 15, 16, 17, 31, 32, 33, 48, 64, 255, 1000, 4096, PIECE + 1, PIECE + 48};
  // The fixed seed gives the same inputs on each run, so a failure can be repeated.
  std::mt19937 random(20270104);
  auto randomBytes = [&](size_t n) {
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(random() & 0xFF);
    return out;
  };
  const std::string key = randomBytes(32);
  const std::string iv = randomBytes(16);

  for (size_t length : lengths) {
    SCOPED_TRACE(length);
    const std::string bytes = randomBytes(length);

    const std::string text = a.EncodeBase64(bytes);
    // Each started group of 3 bytes takes 4 characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
    EXPECT_EQ(b.EncodeBase64(bytes), text);
    EXPECT_EQ(a.DecodeBase64(text), bytes);
    EXPECT_EQ(b.DecodeBase64(text), bytes);

    EXPECT_EQ(a.Sha256(bytes), b.Sha256(bytes));

    // Different starting values, so two outputs that were never written cannot pass as equal.
    std::string outA = "a", outB = "b";
    const bool whole = length % 16 == 0;
    // Both libraries must agree on refusal too: they succeed exactly when the length is a multiple
    // of 16, zero included.
    EXPECT_EQ(a.AesCbc(CipherDirection::Encrypt, KeyOf(key), IvOf(iv), bytes, outA), whole);
    EXPECT_EQ(b.AesCbc(CipherDirection::Encrypt, KeyOf(key), IvOf(iv), bytes, outB), whole);
    if (whole) {
      EXPECT_EQ(outA, outB);
      EXPECT_EQ(outA.size(), length);
      // Decrypts the random bytes themselves, not the ciphertext. Without padding to check, any
      // whole blocks decrypt to something, and the two results must match.
      EXPECT_TRUE(a.AesCbc(CipherDirection::Decrypt, KeyOf(key), IvOf(iv), bytes, outA));
      EXPECT_TRUE(b.AesCbc(CipherDirection::Decrypt, KeyOf(key), IvOf(iv), bytes, outB));
      EXPECT_EQ(outA, outB);
    }

    // Passwords and salts of the same lengths (a long password is hashed first), keys of a few
    // lengths around the 20 bytes of one SHA-1 block.
    if (length <= 4096) {
      const std::string salt = randomBytes(length);
      // The random input serves as the password here. 21 bytes is the first key length that needs
      // a second SHA-1 block, and length 0 covers an empty password with an empty salt.
      for (size_t keyBytes : {1, 20, 21, 32, 64}) {
        EXPECT_EQ(Hex(Pbkdf2(a, bytes, salt, 3, keyBytes)), Hex(Pbkdf2(b, bytes, salt, 3, keyBytes))) << keyBytes;
      }
    }
  }
}
#endif

}  // namespace
