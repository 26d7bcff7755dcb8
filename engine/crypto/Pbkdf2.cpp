/*
 * Derives a key of the requested length from a password and salt through OpenSSL's PBKDF2.
 * Arguments are checked first, because the library takes the lengths as int, and every rejection
 * or failure becomes a CryptoError.
 */
#include "engine/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

#include "engine/crypto/CryptoError.h"

namespace engine {

Bytes Pbkdf2HmacSha1(std::string_view password, const Bytes& salt, int iterations, size_t keyLength) {
    if (iterations < 1) {
        throw CryptoError("PBKDF2 needs at least one iteration");
    }
    // The upper limit keeps the later cast to int from overflowing, and is tested before the key
    // buffer is allocated.
    if (keyLength == 0 || keyLength > static_cast<size_t>(INT_MAX)) {
        throw CryptoError("PBKDF2 key length out of range");
    }
    if (password.size() > static_cast<size_t>(INT_MAX) || salt.size() > static_cast<size_t>(INT_MAX)) {
        throw CryptoError("PBKDF2 input too long");
    }
    Bytes key(keyLength);
    // OpenSSL wants non-null pointers even for empty inputs.
    static const unsigned char empty = 0;
    const char* pass = password.empty() ? reinterpret_cast<const char*>(&empty) : password.data();
    const unsigned char* saltData = salt.empty() ? &empty : salt.data();
    int ok = PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()),
                               iterations, EVP_sha1(), static_cast<int>(keyLength), key.data());
    // OpenSSL reports success as 1, so anything else discards the buffer.
    if (ok != 1) {
        throw CryptoError("PBKDF2 failed");
    }
    return key;
}

}  // namespace engine
