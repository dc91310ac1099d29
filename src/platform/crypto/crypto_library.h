#pragma once
// The few cryptographic primitives the game needs (the record files' cipher and key, the
// replays' chart hash), over one of two libraries chosen when the build is configured
// (HYMNAL_CRYPTO): OpenSSL for the desktop, mbed TLS for the browser. Both give the same bytes
// for the same input and refuse the same inputs: the checks live here, in the non-virtual
// members, and an implementation only runs its library on input that passed them.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

enum class CipherDirection { Encrypt, Decrypt };

class CryptoLibrary {
 public:
  static constexpr size_t AES_KEY_BYTES = 32;
  static constexpr size_t AES_BLOCK_BYTES = 16;
  static constexpr size_t SHA256_BYTES = 32;

  using AesKey = std::span<const unsigned char, AES_KEY_BYTES>;
  using AesIv = std::span<const unsigned char, AES_BLOCK_BYTES>;
  using Sha256Digest = std::array<unsigned char, SHA256_BYTES>;

  // "OpenSSL" or "mbed TLS", for messages.
  virtual const char* Name() const = 0;

  // AES-256-CBC without padding: out receives exactly in.size() bytes. False when in is not
  // whole 16-byte blocks or the library fails (out is then unspecified).
  bool AesCbc(CipherDirection direction, AesKey key, AesIv iv, std::string_view in, std::string& out) const;

  // PBKDF2 with HMAC-SHA1 (RFC 8018), filling all of out. False, out zeroed, when iterations is
  // below 1, a length does not fit an int, or the library fails.
  bool Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                      std::span<unsigned char> out) const;

  // nullopt only when the library fails.
  virtual std::optional<Sha256Digest> Sha256(std::string_view bytes) const = 0;

  // Standard Base64 (RFC 4648): "=" padding, no line breaks.
  virtual std::string EncodeBase64(std::string_view bytes) const = 0;
  // Strict: length a multiple of 4 (and below 2^31), only alphabet characters, at most two "="
  // and only at the end. Bits past the last whole byte are ignored, as both libraries do.
  std::optional<std::string> DecodeBase64(std::string_view text) const;

  // Overwrites bytes with zeros in a way the compiler does not drop (keys, passwords).
  virtual void Cleanse(void* data, size_t size) const = 0;

 protected:
  // Never destroyed through this class: each implementation is one constant with a trivial
  // destructor, so it still works for other objects' destructors at exit.
  ~CryptoLibrary() = default;

  // in is whole blocks.
  virtual bool RunAesCbc(CipherDirection direction, AesKey key, AesIv iv, std::string_view in,
                         std::string& out) const = 0;
  // iterations >= 1; every length fits an int.
  virtual bool RunPbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                                 std::span<unsigned char> out) const = 0;
  // text is strict Base64 as above, of which the last `padding` characters are "=".
  virtual std::optional<std::string> RunDecodeBase64(std::string_view text, size_t padding) const = 0;
};

// The library this build was configured with.
const CryptoLibrary& Crypto();

// Each implementation by name. Only the chosen one is in the engine library; the test that
// compares them compiles the other one for itself.
const CryptoLibrary& OpensslCrypto();
const CryptoLibrary& MbedtlsCrypto();

}  // namespace platform
