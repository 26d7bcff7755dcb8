/*
 * Adds and strictly removes PKCS #7 padding, with both directions sharing one block size check.
 */
#include "engine/crypto/Pkcs7.h"

#include "engine/crypto/CryptoError.h"

namespace engine {
namespace {

void CheckBlockSize(size_t blockSize) {
    // The pad length is stored in a single byte, hence the limit of 255.
    if (blockSize == 0 || blockSize > 255) {
        throw CryptoError("PKCS #7 block size must be 1 to 255 bytes");
    }
}

}  // namespace

Bytes Pkcs7Pad(const Bytes& data, size_t blockSize) {
    CheckBlockSize(blockSize);
    // With 32-byte blocks, 20 bytes get 12 pad bytes and 32 bytes get a full extra block, so there
    // is always a pad to remove.
    size_t pad = blockSize - data.size() % blockSize;
    Bytes out(data);
    out.insert(out.end(), pad, static_cast<uint8_t>(pad));
    return out;
}

Bytes Pkcs7Unpad(const Bytes& data, size_t blockSize) {
    CheckBlockSize(blockSize);
    if (data.empty() || data.size() % blockSize != 0) {
        throw CryptoError("padded data must be a non-empty whole number of blocks");
    }
    size_t pad = data.back();
    if (pad == 0 || pad > blockSize) {
        throw CryptoError("padding is invalid");
    }
    // Look at every pad byte so a corrupted block is not taken as good.
    uint8_t diff = 0;
    // Cannot underflow, as pad is at most blockSize and the data holds at least one block.
    for (size_t i = data.size() - pad; i < data.size(); ++i) {
        diff |= static_cast<uint8_t>(data[i] ^ pad);
    }
    if (diff != 0) {
        throw CryptoError("padding is invalid");
    }
    return Bytes(data.begin(), data.end() - static_cast<std::ptrdiff_t>(pad));
}

}  // namespace engine
