/*
 * Fills a buffer of the requested size from OpenSSL's RAND_bytes.
 */
#include "engine/crypto/Random.h"

#include <openssl/rand.h>

#include <climits>

#include "engine/crypto/CryptoError.h"

namespace engine {

Bytes RandomBytes(size_t count) {
    Bytes out(count);
    if (count == 0) {
        return out;
    }
    // The size test comes first, so the cast to int never overflows.
    if (count > static_cast<size_t>(INT_MAX) || RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        throw CryptoError("random source failed");
    }
    return out;
}

}  // namespace engine
