/*
 * Checks the arguments of the cipher, key derivation and Base64 calls before handing them to the
 * library picked at build time, so that both libraries refuse the same input.
 */
#include "platform/crypto/crypto_library.h"

#include <algorithm>
#include <climits>

namespace platform {
namespace {

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool FitsInt(size_t size) { return size <= static_cast<size_t>(INT_MAX); }

}  // namespace

bool CryptoLibrary::AesCbc(CipherDirection direction, AesKey key, AesIv iv, std::string_view in,
                           std::string& out) const {
  // Empty input passes, being zero whole blocks.
  if (in.size() % AES_BLOCK_BYTES != 0) return false;
  return RunAesCbc(direction, key, iv, in, out);
}

bool CryptoLibrary::Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                                   std::span<unsigned char> out) const {
  bool ok = iterations >= 1 && FitsInt(password.size()) && FitsInt(salt.size()) && FitsInt(out.size()) &&
            RunPbkdf2HmacSha1(password, salt, iterations, out);
  // Covers a refused argument as well as a library failure, so no partly derived key is left in
  // out.
  if (!ok) std::fill(out.begin(), out.end(), 0);
  return ok;
}

std::optional<std::string> CryptoLibrary::DecodeBase64(std::string_view text) const {
  if (text.size() % 4 != 0 || !FitsInt(text.size())) return std::nullopt;
  // Counts at most two: "QQ==" gives 2, while in "A===" the third "=" is left over and fails the
  // alphabet check.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') padding++;
  if (!std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), IsBase64Char)) {
    return std::nullopt;
  }
  return RunDecodeBase64(text, padding);
}

const CryptoLibrary& Crypto() {
#ifdef HYMNAL_CRYPTO_MBEDTLS
  return MbedtlsCrypto();
#else
  return OpensslCrypto();
#endif
}

}  // namespace platform
