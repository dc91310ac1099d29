#include "nib/cryptography.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <mutex>

namespace Nib {
namespace {

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Wipes the derived key when it goes out of scope.
struct ScopedKey {
  Cryptography::Key key;
  ~ScopedKey() { OPENSSL_cleanse(key.data(), key.size()); }
};

bool SetReason(std::string* error, const char* reason) {
  if (error) *error = reason;
  return false;
}

// One pass of AES-256-CBC with padding off over whole blocks.
bool RunCipher(bool encrypt, const Cryptography::Key& key, std::string_view iv, std::string_view in,
               std::string& out, std::string* error) {
  if (iv.size() != Cryptography::BLOCK_BYTES) return SetReason(error, "the IV is not one block");
  if (in.size() % Cryptography::BLOCK_BYTES != 0 || in.size() > INT_MAX) {
    return SetReason(error, "the ciphertext is not whole 16-byte blocks");
  }
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return SetReason(error, "no cipher context");
  const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
  int ok = encrypt ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), ivBytes)
                   : EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), ivBytes);
  if (ok != 1 || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
    return SetReason(error, "cipher set-up failed");
  }
  out.assign(in.size(), '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  const auto* src = reinterpret_cast<const unsigned char*>(in.data());
  int written = 0;
  int last = 0;
  ok = encrypt ? EVP_EncryptUpdate(ctx.get(), dst, &written, src, static_cast<int>(in.size()))
               : EVP_DecryptUpdate(ctx.get(), dst, &written, src, static_cast<int>(in.size()));
  if (ok == 1) {
    ok = encrypt ? EVP_EncryptFinal_ex(ctx.get(), dst + written, &last)
                 : EVP_DecryptFinal_ex(ctx.get(), dst + written, &last);
  }
  if (ok != 1) return SetReason(error, "cipher failed");
  out.resize(static_cast<size_t>(written + last));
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
    OPENSSL_cleanse(key.data(), key.size());
    OPENSSL_cleanse(password.data(), password.size());
  }
};

ScopedKey CachedKey(std::string_view password, std::string_view salt) {
  static KeyCache cache;
  std::lock_guard lock(cache.mutex);
  if (!cache.filled || cache.password != password || cache.salt != salt) {
    OPENSSL_cleanse(cache.password.data(), cache.password.size());
    cache.key = Cryptography::DeriveKey(password, salt);
    cache.password.assign(password);
    cache.salt.assign(salt);
    cache.filled = true;
  }
  return ScopedKey{cache.key};
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

Cryptography::Key Cryptography::DeriveKey(std::string_view password, std::string_view salt) {
  Key key{};
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), ITERATIONS,
                    EVP_sha1(), static_cast<int>(key.size()), key.data());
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
  plain.resize((plain.size() + BLOCK_BYTES - 1) / BLOCK_BYTES * BLOCK_BYTES, '\0');
  ScopedKey key = CachedKey(device.passwordHash, device.saltKey);
  std::string cipher;
  bool ok = RunCipher(true, key.key, device.viKey, plain, cipher, error);
  OPENSSL_cleanse(plain.data(), plain.size());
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

std::string Cryptography::EncodeBase64(std::string_view bytes) {
  // EVP_EncodeBlock takes an int length: encode in pieces of whole 3-byte groups so that no
  // length is ever truncated (records are far smaller than one piece anyway).
  constexpr size_t PIECE = 3 * (size_t{1} << 20);
  std::string out;
  out.reserve(4 * ((bytes.size() + 2) / 3) + 1);
  for (size_t at = 0; at < bytes.size(); at += PIECE) {
    auto piece = bytes.substr(at, PIECE);
    size_t start = out.size();
    out.resize(start + 4 * ((piece.size() + 2) / 3) + 1);
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + start),
                            reinterpret_cast<const unsigned char*>(piece.data()), static_cast<int>(piece.size()));
    out.resize(start + static_cast<size_t>(n));
  }
  return out;
}

std::optional<std::string> Cryptography::DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0 || text.size() > INT_MAX) return std::nullopt;
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') padding++;
  for (size_t i = 0; i + padding < text.size(); i++) {
    if (!IsBase64Char(text[i])) return std::nullopt;
  }
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0 || static_cast<size_t>(n) < padding) return std::nullopt;
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

}  // namespace Nib
