#pragma once
#include <cstddef>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

// PBKDF2 (RFC 2898) with HMAC-SHA1. The password is taken as the bytes it holds (UTF-8 for text).
// Throws CryptoError for zero iterations, an empty key length or a library failure.
Bytes Pbkdf2HmacSha1(std::string_view password, const Bytes& salt, int iterations, size_t keyLength);

}  // namespace engine
