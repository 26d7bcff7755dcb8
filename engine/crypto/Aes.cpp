/*
 * Encrypts and decrypts byte strings with AES in CBC mode through OpenSSL. Both directions go
 * through Run, where the key length picks the cipher and a fresh context handles the whole input
 * in one call. Bad arguments and OpenSSL failures come out as CryptoError. The vector is not put
 * into the output, so the caller must keep it for decryption.
 */
#include "engine/crypto/Aes.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "engine/crypto/CryptoError.h"

namespace engine {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const EVP_CIPHER* CipherForKey(const Bytes& key) {
    switch (key.size()) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: throw CryptoError("AES key must be 16, 24 or 32 bytes");
    }
}

// One pass through the cipher; padding is added on encryption and checked on decryption by OpenSSL.
Bytes Run(const Bytes& key, const Bytes& iv, const Bytes& input, bool encrypt) {
    const EVP_CIPHER* cipher = CipherForKey(key);
    if (iv.size() != kAesBlockSize) {
        throw CryptoError("AES vector must be 16 bytes");
    }
    // OpenSSL takes the length as an int, and the padded result must fit in one too.
    if (input.size() > static_cast<size_t>(INT_MAX) - kAesBlockSize) {
        throw CryptoError("AES input too long");
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        throw CryptoError("AES set-up failed");
    }
    // Padding adds 1 to 16 bytes, so one extra block is enough: 16 bytes of input become 32, and 5
    // become 16.
    Bytes out(input.size() + kAesBlockSize);
    int written = 0;
    if (!input.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        throw CryptoError("AES failed");
    }
    int last = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        throw CryptoError(encrypt ? "AES failed" : "AES padding is invalid");
    }
    out.resize(static_cast<size_t>(written + last));
    return out;
}

}  // namespace

Bytes AesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain) {
    return Run(key, iv, plain, true);
}

Bytes AesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher) {
    // Checked here so the error says what is wrong rather than a generic final-block failure.
    if (cipher.empty() || cipher.size() % kAesBlockSize != 0) {
        // Called for its exception alone: a wrong key size is reported ahead of the wrong length.
        CipherForKey(key);
        throw CryptoError("AES cipher text must be a non-empty whole number of 16-byte blocks");
    }
    return Run(key, iv, cipher, false);
}

}  // namespace engine
