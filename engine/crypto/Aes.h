#pragma once
#include <cstddef>

#include "engine/crypto/Bytes.h"

namespace engine {

constexpr size_t kAesBlockSize = 16;

// AES in CBC mode with PKCS #7 padding. The key length picks the variant: 16, 24 or 32 bytes for
// AES-128, AES-192 or AES-256; the vector is one 16-byte block. Throws CryptoError on a wrong key or
// vector length, a cipher text that is empty or not whole blocks, or bad padding.
Bytes AesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain);
Bytes AesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher);

}  // namespace engine
