/*
 * Runs the Rijndael256 block cipher in CBC mode over whole buffers. The two block functions do the
 * chaining, and the padded pair wraps them with Pkcs7Pad before encryption and Pkcs7Unpad after
 * decryption. A fresh cipher object is built for each call, so no state carries over between
 * calls.
 */
#include "engine/crypto/Rijndael256Cbc.h"

#include <algorithm>

#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Pkcs7.h"
#include "engine/crypto/Rijndael256.h"

namespace engine {
namespace {

using Block = Rijndael256::Block;
constexpr size_t kBlock = Rijndael256::kBlockSize;

// The caller must ensure that 32 bytes exist from offset on; nothing is checked here.
Block ReadBlock(const Bytes& data, size_t offset) {
    Block block;
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), kBlock, block.begin());
    return block;
}

void CheckInput(const Bytes& iv, const Bytes& data) {
    if (iv.size() != kBlock) {
        throw CryptoError("Rijndael-256 vector must be 32 bytes");
    }
    // Empty data passes: the loops then do not run and the result is empty.
    if (data.size() % kBlock != 0) {
        throw CryptoError("Rijndael-256 CBC input must be whole 32-byte blocks");
    }
}

}  // namespace

Bytes Rijndael256CbcEncryptBlocks(const Bytes& key, const Bytes& iv, const Bytes& plain) {
    Rijndael256 cipher(key);
    // Must come before ReadBlock(iv, 0), which would read past the end of a short vector.
    CheckInput(iv, plain);
    Bytes out(plain.size());
    Block chain = ReadBlock(iv, 0);
    for (size_t offset = 0; offset < plain.size(); offset += kBlock) {
        Block block = ReadBlock(plain, offset);
        for (size_t i = 0; i < kBlock; ++i) {
            block[i] ^= chain[i];
        }
        // Each cipher block is mixed into the next plain block, so equal plain blocks normally
        // encrypt differently.
        chain = cipher.EncryptBlock(block);
        std::copy(chain.begin(), chain.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    return out;
}

Bytes Rijndael256CbcDecryptBlocks(const Bytes& key, const Bytes& iv, const Bytes& cipherText) {
    Rijndael256 cipher(key);
    CheckInput(iv, cipherText);
    Bytes out(cipherText.size());
    Block chain = ReadBlock(iv, 0);
    for (size_t offset = 0; offset < cipherText.size(); offset += kBlock) {
        Block block = ReadBlock(cipherText, offset);
        Block plain = cipher.DecryptBlock(block);
        for (size_t i = 0; i < kBlock; ++i) {
            out[offset + i] = plain[i] ^ chain[i];
        }
        // The chain takes the cipher block as read, not the decrypted one, mirroring encryption.
        chain = block;
    }
    return out;
}

Bytes Rijndael256CbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain) {
    // 40 bytes are padded to 64, and 64 bytes to 96.
    return Rijndael256CbcEncryptBlocks(key, iv, Pkcs7Pad(plain, kBlock));
}

Bytes Rijndael256CbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipherText) {
    // Empty input gets through the block function but is rejected by Pkcs7Unpad.
    return Pkcs7Unpad(Rijndael256CbcDecryptBlocks(key, iv, cipherText), kBlock);
}

}  // namespace engine
