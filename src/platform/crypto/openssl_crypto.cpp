// The primitives on OpenSSL's libcrypto (the desktop build).
#include "platform/crypto/crypto_library.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace platform {
namespace {

// Lets unique_ptr free the context, with the key material in it, on each early return of
// RunAesCbc.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// libcrypto takes int lengths: longer input goes in pieces of this many bytes, whole blocks and
// whole 3-byte Base64 groups.
constexpr size_t PIECE = 3 * (size_t{1} << 20);

class Openssl final : public CryptoLibrary {
 public:
  const char* Name() const override { return "OpenSSL"; }

  std::optional<Sha256Digest> Sha256(std::string_view bytes) const override {
    Sha256Digest digest{};
    unsigned int length = 0;
    // EVP calls report success as 1. The length check makes sure the digest array was filled
    // exactly.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size()) {
      return std::nullopt;
    }
    return digest;
  }

  std::string EncodeBase64(std::string_view bytes) const override {
    std::string out;
    // Reserves the final size plus one NUL, so the resizes in the loop do not reallocate.
    out.reserve(4 * ((bytes.size() + 2) / 3) + 1);
    // Only the last piece can end in "=", since the others are whole 3-byte groups; the joined
    // text therefore equals one single encoding. Empty input skips the loop and gives an empty
    // string.
    for (size_t at = 0; at < bytes.size(); at += PIECE) {
      auto piece = bytes.substr(at, PIECE);
      size_t start = out.size();
      out.resize(start + 4 * ((piece.size() + 2) / 3) + 1);
      int n =
          EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + start),
                          reinterpret_cast<const unsigned char*>(piece.data()), static_cast<int>(piece.size()));
      // Drops the NUL that EVP_EncodeBlock wrote, so the next piece starts right after the last
      // character.
      out.resize(start + static_cast<size_t>(n));
    }
    return out;
  }

  void Cleanse(void* data, size_t size) const override { OPENSSL_cleanse(data, size); }

 protected:
  bool RunAesCbc(CipherDirection direction, AesKey key, AesIv iv, std::string_view in,
                 std::string& out) const override {
    const bool encrypt = direction == CipherDirection::Encrypt;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return false;
    int ok = encrypt ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data())
                     : EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
    // Padding is on by default. Left on, encryption would write up to a block more than out has
    // room for, and decryption would strip bytes from the end.
    if (ok != 1 || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) return false;
    out.assign(in.size(), '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    size_t done = 0;
    for (size_t at = 0; at < in.size(); at += PIECE) {
      auto piece = in.substr(at, PIECE);
      const auto* src = reinterpret_cast<const unsigned char*>(piece.data());
      int written = 0;
      ok = encrypt ? EVP_EncryptUpdate(ctx.get(), dst + done, &written, src, static_cast<int>(piece.size()))
                   : EVP_DecryptUpdate(ctx.get(), dst + done, &written, src, static_cast<int>(piece.size()));
      if (ok != 1) return false;
      // The context carries the CBC chain from piece to piece, so the result is the same as for
      // one long call.
      done += static_cast<size_t>(written);
    }
    int last = 0;
    // With padding off this writes nothing and fails if part of a block is left: 20 bytes of input
    // give 16 written and 4 held back, which is an error.
    ok = encrypt ? EVP_EncryptFinal_ex(ctx.get(), dst + done, &last)
                 : EVP_DecryptFinal_ex(ctx.get(), dst + done, &last);
    return ok == 1 && done + static_cast<size_t>(last) == in.size();
  }

  bool RunPbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                         std::span<unsigned char> out) const override {
    // The lengths are passed explicitly, so a password or salt with NUL bytes in it is used whole.
    // The size of out decides how many bytes are derived.
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                             reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                             iterations, EVP_sha1(), static_cast<int>(out.size()), out.data()) == 1;
  }

  std::optional<std::string> RunDecodeBase64(std::string_view text, size_t padding) const override {
    // EVP_DecodeBlock counts each "=" as a zero byte.
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // A negative n means malformed text. The second test keeps the unsigned subtraction below from
    // wrapping round.
    if (n < 0 || static_cast<size_t>(n) < padding) return std::nullopt;
    // For "TQ==" n is 3 and padding is 2, which leaves the 1 real byte.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
  }
};

// Initialised at compile time, so it is ready before any static initialiser runs. It has no state
// of its own; each call makes the context it needs.
constinit const Openssl LIBRARY{};

}  // namespace

const CryptoLibrary& OpensslCrypto() { return LIBRARY; }

}  // namespace platform
