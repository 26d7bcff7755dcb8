#pragma once
#include <cstddef>

#include "engine/crypto/Bytes.h"

namespace engine {

// PKCS #7 padding: always 1 to blockSize bytes, each holding the pad length. blockSize is 1..255.
Bytes Pkcs7Pad(const Bytes& data, size_t blockSize);
// Strict removal: throws CryptoError unless the data is whole non-empty blocks ending in a valid pad.
Bytes Pkcs7Unpad(const Bytes& data, size_t blockSize);

}  // namespace engine
