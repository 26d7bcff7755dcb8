#pragma once
#include "engine/crypto/Bytes.h"

namespace engine {

// Rijndael with a 32-byte block and a 32-byte key in CBC mode; the vector is one 32-byte block.
// All throw CryptoError on a wrong key or vector length.

// With PKCS #7 padding to 32-byte blocks: the output is always 1 to 32 bytes longer than the input.
Bytes Rijndael256CbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain);
// Throws CryptoError unless the input is non-empty whole blocks that decrypt to a valid pad.
Bytes Rijndael256CbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher);

// Without padding: the input must be whole 32-byte blocks (none is allowed), else CryptoError.
Bytes Rijndael256CbcEncryptBlocks(const Bytes& key, const Bytes& iv, const Bytes& plain);
Bytes Rijndael256CbcDecryptBlocks(const Bytes& key, const Bytes& iv, const Bytes& cipher);

}  // namespace engine
