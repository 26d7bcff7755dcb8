#include "engine/crypto/Rijndael256.h"

#include <openssl/crypto.h>

#include "engine/crypto/CryptoError.h"

namespace engine {
namespace {

using Block = Rijndael256::Block;
constexpr size_t kColumns = 8;
// Row r of the state moves left by this many columns; the offsets for an eight-column block.
constexpr std::array<size_t, 4> kRowShift = {0, 1, 3, 4};

constexpr uint8_t Xtime(uint8_t b) {
    return static_cast<uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1b : 0x00));
}

constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b != 0) {
        if (b & 1) {
            product ^= a;
        }
        a = Xtime(a);
        b >>= 1;
    }
    return product;
}

constexpr uint8_t RotateLeft(uint8_t b, int n) {
    return static_cast<uint8_t>((b << n) | (b >> (8 - n)));
}

// The S-box is derived (multiplicative inverse in GF(2^8), then the affine map) rather than typed in,
// so a mistyped entry cannot hide in it.
constexpr std::array<uint8_t, 256> MakeSbox() {
    std::array<uint8_t, 256> exp{};
    std::array<uint8_t, 256> log{};
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        exp[i] = x;
        log[x] = static_cast<uint8_t>(i);
        x = Multiply(x, 3);
    }
    std::array<uint8_t, 256> sbox{};
    for (int i = 0; i < 256; ++i) {
        uint8_t inv = (i == 0) ? 0 : exp[(255 - log[i]) % 255];
        sbox[i] = static_cast<uint8_t>(inv ^ RotateLeft(inv, 1) ^ RotateLeft(inv, 2) ^ RotateLeft(inv, 3) ^
                                       RotateLeft(inv, 4) ^ 0x63);
    }
    return sbox;
}

constexpr std::array<uint8_t, 256> MakeInverse(const std::array<uint8_t, 256>& box) {
    std::array<uint8_t, 256> inverse{};
    for (int i = 0; i < 256; ++i) {
        inverse[box[i]] = static_cast<uint8_t>(i);
    }
    return inverse;
}

constexpr std::array<uint8_t, 256> kSbox = MakeSbox();
constexpr std::array<uint8_t, 256> kInvSbox = MakeInverse(kSbox);
static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xed && kSbox[0xff] == 0x16);

void SubBytes(Block& state, const std::array<uint8_t, 256>& box) {
    for (uint8_t& b : state) {
        b = box[b];
    }
}

// State byte (row r, column c) sits at index r + 4 c, as the block's bytes fill it column by column.
void ShiftRows(Block& state) {
    Block old = state;
    for (size_t r = 1; r < 4; ++r) {
        for (size_t c = 0; c < kColumns; ++c) {
            state[r + 4 * c] = old[r + 4 * ((c + kRowShift[r]) % kColumns)];
        }
    }
}

void InvShiftRows(Block& state) {
    Block old = state;
    for (size_t r = 1; r < 4; ++r) {
        for (size_t c = 0; c < kColumns; ++c) {
            state[r + 4 * ((c + kRowShift[r]) % kColumns)] = old[r + 4 * c];
        }
    }
}

using Times = std::array<uint8_t, 256>;

// Products by the few constants the column mix uses, worked out at compile time.
constexpr Times MakeTimes(uint8_t factor) {
    Times table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = Multiply(static_cast<uint8_t>(i), factor);
    }
    return table;
}

constexpr Times kTimes1 = MakeTimes(1), kTimes2 = MakeTimes(2), kTimes3 = MakeTimes(3);
constexpr Times kTimes9 = MakeTimes(9), kTimes11 = MakeTimes(11), kTimes13 = MakeTimes(13), kTimes14 = MakeTimes(14);

// Multiplies each column by the matrix whose first row is m0 m1 m2 m3 (each later row rotates right).
void MixWith(Block& state, const Times& m0, const Times& m1, const Times& m2, const Times& m3) {
    for (size_t c = 0; c < kColumns; ++c) {
        uint8_t* col = &state[4 * c];
        uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = m0[a0] ^ m1[a1] ^ m2[a2] ^ m3[a3];
        col[1] = m3[a0] ^ m0[a1] ^ m1[a2] ^ m2[a3];
        col[2] = m2[a0] ^ m3[a1] ^ m0[a2] ^ m1[a3];
        col[3] = m1[a0] ^ m2[a1] ^ m3[a2] ^ m0[a3];
    }
}

void MixColumns(Block& state) { MixWith(state, kTimes2, kTimes3, kTimes1, kTimes1); }
void InvMixColumns(Block& state) { MixWith(state, kTimes14, kTimes11, kTimes13, kTimes9); }

}  // namespace

Rijndael256::Rijndael256(const Bytes& key) {
    if (key.size() != kKeySize) {
        throw CryptoError("Rijndael-256 key must be 32 bytes");
    }
    // Key expansion over 4-byte words with Nk = 8: every eighth word takes RotWord, SubWord and the
    // round constant; the word four after it takes SubWord alone.
    constexpr size_t kKeyWords = kKeySize / 4;
    constexpr size_t kTotalWords = kBlockSize * (kRounds + 1) / 4;
    for (size_t i = 0; i < kKeySize; ++i) {
        _roundKeys[i] = key[i];
    }
    uint8_t roundConstant = 1;
    for (size_t i = kKeyWords; i < kTotalWords; ++i) {
        std::array<uint8_t, 4> word;
        for (size_t j = 0; j < 4; ++j) {
            word[j] = _roundKeys[4 * (i - 1) + j];
        }
        if (i % kKeyWords == 0) {
            word = {static_cast<uint8_t>(kSbox[word[1]] ^ roundConstant), kSbox[word[2]], kSbox[word[3]],
                    kSbox[word[0]]};
            roundConstant = Xtime(roundConstant);
        } else if (i % kKeyWords == 4) {
            for (uint8_t& b : word) {
                b = kSbox[b];
            }
        }
        for (size_t j = 0; j < 4; ++j) {
            _roundKeys[4 * i + j] = _roundKeys[4 * (i - kKeyWords) + j] ^ word[j];
        }
    }
}

Rijndael256::~Rijndael256() {
    OPENSSL_cleanse(_roundKeys.data(), _roundKeys.size());
}

void Rijndael256::AddRoundKey(Block& state, size_t round) const {
    for (size_t i = 0; i < kBlockSize; ++i) {
        state[i] ^= _roundKeys[kBlockSize * round + i];
    }
}

Rijndael256::Block Rijndael256::EncryptBlock(const Block& plain) const {
    Block state = plain;
    AddRoundKey(state, 0);
    for (size_t round = 1; round < kRounds; ++round) {
        SubBytes(state, kSbox);
        ShiftRows(state);
        MixColumns(state);
        AddRoundKey(state, round);
    }
    SubBytes(state, kSbox);
    ShiftRows(state);
    AddRoundKey(state, kRounds);
    return state;
}

Rijndael256::Block Rijndael256::DecryptBlock(const Block& cipher) const {
    Block state = cipher;
    AddRoundKey(state, kRounds);
    for (size_t round = kRounds - 1; round > 0; --round) {
        InvShiftRows(state);
        SubBytes(state, kInvSbox);
        AddRoundKey(state, round);
        InvMixColumns(state);
    }
    InvShiftRows(state);
    SubBytes(state, kInvSbox);
    AddRoundKey(state, 0);
    return state;
}

}  // namespace engine
