// The primitives on mbed TLS 2.28's libmbedcrypto (the browser build).
#include "platform/crypto/crypto_library.h"

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>
#include <mbedtls/platform_util.h>
#include <mbedtls/sha256.h>

#include <algorithm>

namespace platform {
namespace {

// Pairs init with free, so each return path in RunAesCbc releases the context and wipes the
// expanded key. Copying is off because the context holds a pointer into its own key buffer.
class AesContext {
 public:
  AesContext() { mbedtls_aes_init(&ctx_); }
  ~AesContext() { mbedtls_aes_free(&ctx_); }
  AesContext(const AesContext&) = delete;
  AesContext& operator=(const AesContext&) = delete;
  mbedtls_aes_context* get() { return &ctx_; }

 private:
  mbedtls_aes_context ctx_;
};

// Owns the buffers that mbedtls_md_setup allocates; a copy would free them twice. Init comes first
// so that the free is harmless even if setup fails.
class MdContext {
 public:
  MdContext() { mbedtls_md_init(&ctx_); }
  ~MdContext() { mbedtls_md_free(&ctx_); }
  MdContext(const MdContext&) = delete;
  MdContext& operator=(const MdContext&) = delete;
  mbedtls_md_context_t* get() { return &ctx_; }

 private:
  mbedtls_md_context_t ctx_;
};

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

class Mbedtls final : public CryptoLibrary {
 public:
  const char* Name() const override { return "mbed TLS"; }

  std::optional<Sha256Digest> Sha256(std::string_view bytes) const override {
    Sha256Digest digest{};
    // The last argument, 0, selects SHA-256; 1 would select SHA-224.
    if (mbedtls_sha256_ret(Bytes(bytes), bytes.size(), digest.data(), 0) != 0) return std::nullopt;
    return digest;
  }

  std::string EncodeBase64(std::string_view bytes) const override {
    // Room for the terminating NUL mbed TLS writes.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written, Bytes(bytes),
                              bytes.size()) != 0) {
      return "";
    }
    // written leaves out the NUL: 4 input bytes get 9 bytes of room and are cut to 8 characters.
    out.resize(written);
    return out;
  }

  // A plain memset before memory is released may be optimised away; this call is not.
  void Cleanse(void* data, size_t size) const override { mbedtls_platform_zeroize(data, size); }

 protected:
  bool RunAesCbc(CipherDirection direction, AesKey key, AesIv iv, std::string_view in,
                 std::string& out) const override {
    const bool encrypt = direction == CipherDirection::Encrypt;
    AesContext ctx;
    const unsigned int keyBits = AES_KEY_BYTES * 8;
    // Decryption needs its own key schedule, so the direction picks the call. Success is 0 here.
    int ok = encrypt ? mbedtls_aes_setkey_enc(ctx.get(), key.data(), keyBits)
                     : mbedtls_aes_setkey_dec(ctx.get(), key.data(), keyBits);
    if (ok != 0) return false;
    // The call moves the IV along as it goes: give it a copy.
    unsigned char chain[AES_BLOCK_BYTES];
    std::copy(iv.begin(), iv.end(), chain);
    out.assign(in.size(), '\0');
    // Raw CBC neither adds nor strips padding, so out is exactly as long as in. A length that is
    // not a multiple of 16 makes the call fail.
    ok = mbedtls_aes_crypt_cbc(ctx.get(), encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT, in.size(), chain,
                               Bytes(in), reinterpret_cast<unsigned char*>(out.data()));
    // Comes before the result is looked at, so the copy is wiped on failure too.
    mbedtls_platform_zeroize(chain, sizeof chain);
    return ok == 0;
  }

  bool RunPbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                         std::span<unsigned char> out) const override {
    MdContext ctx;
    // The final 1 allocates the HMAC buffers, which PBKDF2 needs.
    if (mbedtls_md_setup(ctx.get(), mbedtls_md_info_from_type(MBEDTLS_MD_SHA1), 1) != 0) return false;
    return mbedtls_pkcs5_pbkdf2_hmac(ctx.get(), Bytes(password), password.size(), Bytes(salt), salt.size(),
                                     static_cast<unsigned int>(iterations), static_cast<uint32_t>(out.size()),
                                     out.data()) == 0;
  }

  // The padding count goes unused because written already excludes it: "TQ==" gets 3 bytes of room
  // and comes back as 1 byte.
  std::optional<std::string> RunDecodeBase64(std::string_view text, size_t) const override {
    // mbed TLS leaves the "=" out of what it writes.
    std::string out(text.size() / 4 * 3, '\0');
    size_t written = 0;
    if (mbedtls_base64_decode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written, Bytes(text),
                              text.size()) != 0) {
      return std::nullopt;
    }
    out.resize(written);
    return out;
  }
};

// constinit makes the compiler prove there is no run-time construction, so static initialisers
// elsewhere can use the object before main.
constinit const Mbedtls LIBRARY{};

}  // namespace

const CryptoLibrary& MbedtlsCrypto() { return LIBRARY; }

}  // namespace platform
