#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/crypto/Bytes.h"

namespace engine {

// The Rijndael block cipher with a 32-byte block and a 32-byte key (Nb = 8, Nk = 8, 14 rounds).
// This is not AES: AES fixes the block at 16 bytes, and the local save format needs the wide block.
class Rijndael256 {
public:
    static constexpr size_t kBlockSize = 32;
    static constexpr size_t kKeySize = 32;
    using Block = std::array<uint8_t, kBlockSize>;

    // Throws CryptoError unless the key is 32 bytes.
    explicit Rijndael256(const Bytes& key);
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    Block EncryptBlock(const Block& plain) const;
    Block DecryptBlock(const Block& cipher) const;

private:
    static constexpr size_t kRounds = 14;
    // Round key r is bytes [32 r, 32 r + 32).
    std::array<uint8_t, kBlockSize * (kRounds + 1)> _roundKeys{};

    void AddRoundKey(Block& state, size_t round) const;
};

}  // namespace engine
