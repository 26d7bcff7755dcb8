/*
 * Computes HMAC-SHA256 with a single OpenSSL call and compares byte strings such as the resulting
 * codes.
 */
#include "engine/crypto/HmacSha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>

#include "engine/crypto/CryptoError.h"

namespace engine {

Bytes HmacSha256(std::string_view key, std::string_view message) {
    // The key length is passed to OpenSSL as an int, so it is checked before the narrowing cast.
    if (key.size() > static_cast<size_t>(INT_MAX)) throw CryptoError("HMAC key too long");
    // OpenSSL wants non-null pointers even for empty inputs.
    static const unsigned char empty = 0;
    const void* keyData = key.empty() ? &empty : static_cast<const void*>(key.data());
    const auto* data = message.empty() ? &empty : reinterpret_cast<const unsigned char*>(message.data());
    // Sized for OpenSSL's largest digest, then cut to the length that HMAC reports.
    Bytes mac(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), data, message.size(), mac.data(), &length)) {
        throw CryptoError("HMAC-SHA256 failed");
    }
    mac.resize(length);
    return mac;
}

bool ConstantTimeEquals(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) return false;
    // Two empty strings are equal; answering early avoids handing over data() pointers that may be
    // null.
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine
