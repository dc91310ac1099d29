/*
 * Encrypts record text to Base64 and back with a key derived from the settings' password and salt.
 * Encrypt fills the text to whole blocks, gets the key through CachedKey, runs RunCipher and
 * encodes the result; Decrypt goes the other way and strips the fill. Both share one process-wide
 * cache entry for the derived key, guarded by a mutex. Failures come back as nullopt, with a short
 * reason when the caller passed a place for it.
 */
#include "nib/cryptography.h"

#include "platform/crypto/crypto_library.h"

#include <climits>
#include <mutex>

namespace Nib {
namespace {

// Wipes the derived key when it goes out of scope.
struct ScopedKey {
  Cryptography::Key key;
  ~ScopedKey() { platform::Crypto().Cleanse(key.data(), key.size()); }
};

// Returns false so that a check can record its reason and fail in one statement; a null `error`
// just drops the reason.
bool SetReason(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

// One pass of AES-256-CBC with padding off over whole blocks.
bool RunCipher(bool encrypt, const Cryptography::Key& key, std::string_view iv, std::string_view in,
               std::string& out, std::string* error) {
  // AesIv below gets a bare pointer with the fixed block length, so an IV of another size has to
  // be stopped here.
  if (iv.size() != Cryptography::BLOCK_BYTES) return SetReason(error, "the IV is not one block");
  if (in.size() % Cryptography::BLOCK_BYTES != 0 || in.size() > INT_MAX) {
    return SetReason(error, "the ciphertext is not whole 16-byte blocks");
  }
  const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
  auto direction = encrypt ? platform::CipherDirection::Encrypt : platform::CipherDirection::Decrypt;
  if (!platform::Crypto().AesCbc(direction, platform::CryptoLibrary::AesKey(key),
                                 platform::CryptoLibrary::AesIv(ivBytes, Cryptography::BLOCK_BYTES), in, out)) {
    return SetReason(error, "cipher failed");
  }
  return true;
}

// The key of the last password and salt used: every save and open derives the same key, and
// 1000 rounds of HMAC-SHA1 are the dearest part of a small record's encryption.
struct KeyCache {
  std::mutex mutex;
  bool filled = false;
  std::string password;
  std::string salt;
  Cryptography::Key key{};
  ~KeyCache() {
    platform::Crypto().Cleanse(key.data(), key.size());
    platform::Crypto().Cleanse(password.data(), password.size());
  }
};

ScopedKey CachedKey(std::string_view password, std::string_view salt) {
  static KeyCache cache;
  std::lock_guard lock(cache.mutex);
  // Only one entry is held, so settings with different passwords or salts used in turn derive the
  // key anew at each switch.
  if (!cache.filled || cache.password != password || cache.salt != salt) {
    platform::Crypto().Cleanse(cache.password.data(), cache.password.size());
    cache.key = Cryptography::DeriveKey(password, salt);
    cache.password.assign(password);
    cache.salt.assign(salt);
    cache.filled = true;
  }
  // The copy is made while the lock is held, so a thread that replaces the entry later cannot
  // change a key in use.
  return ScopedKey{cache.key};
}

}  // namespace

Cryptography::Key Cryptography::DeriveKey(std::string_view password, std::string_view salt) {
  Key key{};
  platform::Crypto().Pbkdf2HmacSha1(password, salt, ITERATIONS, key);
  return key;
}

std::optional<std::string> Cryptography::Encrypt(std::string_view input) {
  return Encrypt(input, Device::instance());
}

std::optional<std::string> Cryptography::Decrypt(std::string_view encryptedText) {
  return Decrypt(encryptedText, Device::instance());
}

std::optional<std::string> Cryptography::Encrypt(std::string_view input, const Device& device,
                                                 std::string* error) {
  std::string plain(input);
  // Rounds up to a multiple of 16: 17 bytes give (17 + 15) / 16 * 16 = 32, 16 bytes stay 16 and an
  // empty text stays empty.
  plain.resize((plain.size() + BLOCK_BYTES - 1) / BLOCK_BYTES * BLOCK_BYTES, '\0');
  ScopedKey key = CachedKey(device.passwordHash, device.saltKey);
  std::string cipher;
  bool ok = RunCipher(true, key.key, device.viKey, plain, cipher, error);
  platform::Crypto().Cleanse(plain.data(), plain.size());
  if (!ok) return std::nullopt;
  return EncodeBase64(cipher);
}

std::optional<std::string> Cryptography::Decrypt(std::string_view encryptedText, const Device& device,
                                                 std::string* error) {
  auto cipher = DecodeBase64(encryptedText);
  if (!cipher) {
    SetReason(error, "the text is not valid Base64");
    return std::nullopt;
  }
  ScopedKey key = CachedKey(device.passwordHash, device.saltKey);
  std::string plain;
  if (!RunCipher(false, key.key, device.viKey, *cipher, plain, error)) return std::nullopt;
  while (!plain.empty() && plain.back() == '\0') plain.pop_back();
  return plain;
}

std::string Cryptography::EncodeBase64(std::string_view bytes) { return platform::Crypto().EncodeBase64(bytes); }

std::optional<std::string> Cryptography::DecodeBase64(std::string_view text) {
  return platform::Crypto().DecodeBase64(text);
}

}  // namespace Nib
