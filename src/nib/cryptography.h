#pragma once
// The cipher of encrypted record files:
//   key = PBKDF2-HMAC-SHA1(password = passwordHash as UTF-8, salt = saltKey, 1000 rounds, 32 bytes)
//   ciphertext = AES-256-CBC(key, IV = viKey) over the text filled with zero bytes up to a
//                multiple of 16 (nothing added when it already is one); no other padding
//   result = ciphertext in standard Base64 ("=" padding, no line breaks)
// Decrypting reverses this and drops every trailing NUL. A wrong key or IV gives garbage,
// which the caller finds when the text does not read as its record.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "nib/device.h"

namespace Nib {

class Cryptography {
 public:
  static constexpr int ITERATIONS = 1000;
  static constexpr size_t KEY_BYTES = 32;
  static constexpr size_t BLOCK_BYTES = 16;

  using Key = std::array<unsigned char, KEY_BYTES>;

  // With the process-wide Device settings.
  static std::optional<std::string> Encrypt(std::string_view input);
  static std::optional<std::string> Decrypt(std::string_view encryptedText);

  // With given settings. Encrypt fails only when viKey is not one block long (or the crypto
  // library fails); Decrypt also when the text is not strict Base64 or the ciphertext is not whole
  // blocks. `error` (optional) receives a short reason that never holds a secret.
  static std::optional<std::string> Encrypt(std::string_view input, const Device& device,
                                            std::string* error = nullptr);
  static std::optional<std::string> Decrypt(std::string_view encryptedText, const Device& device,
                                            std::string* error = nullptr);

  static Key DeriveKey(std::string_view password, std::string_view salt);

  // Standard Base64 (RFC 4648), no line breaks.
  static std::string EncodeBase64(std::string_view bytes);
  // Strict: length a multiple of 4, only alphabet characters, at most two "=" at the end.
  static std::optional<std::string> DecodeBase64(std::string_view text);
};

}  // namespace Nib
