/*
 * Checks AES in CBC mode with padding: published answers, round trips around block boundaries, and
 * errors for bad keys, vectors, lengths and padding. The input is always padded with 1 to 16 bytes
 * that each hold the pad length, so cipher text is longer than its plain text. The error tests
 * encrypt valid data first and then damage it or change one parameter, so that a single rule is
 * broken at a time.
 */
#include <gtest/gtest.h>

#include "engine/crypto/Aes.h"
#include "engine/crypto/CryptoError.h"
#include "TestSupport.h"

using namespace cryptotest;
using engine::Bytes;
using engine::CryptoError;

namespace {

// NIST SP 800-38A, F.2: CBC-AES128/192/256 with the same vector and four plain blocks.
const char* kNistIv = "000102030405060708090a0b0c0d0e0f";
const char* kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

// Both fields are hex. The key's length selects the AES variant, and the cipher text covers the
// four plain blocks without the padding block.
struct KnownAnswer {
    const char* key;
    const char* cipher;
};

const KnownAnswer kNist[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

const Bytes kKey128 = FromHex("00112233445566778899aabbccddeeff");
const Bytes kIv = FromHex("0f0e0d0c0b0a09080706050403020100");

}  // namespace

TEST(AesCbc, MatchesNistVectorsForEveryKeySize) {
    Bytes iv = FromHex(kNistIv);
    Bytes plain = FromHex(kNistPlain);
    for (const KnownAnswer& k : kNist) {
        SCOPED_TRACE(k.key);
        Bytes key = FromHex(k.key);
        Bytes cipher = engine::AesCbcEncrypt(key, iv, plain);
        // Whole-block input gets one extra block of padding after the published cipher text.
        ASSERT_EQ(cipher.size(), plain.size() + 16);
        EXPECT_EQ(ToLowerHex(Bytes(cipher.begin(), cipher.begin() + 64)), k.cipher);
        EXPECT_EQ(engine::AesCbcDecrypt(key, iv, cipher), plain);
    }
}

TEST(AesCbc, RoundTripsEveryLengthAroundABlockForEveryKeySize) {
    for (size_t keyLength : {16u, 24u, 32u}) {
        Bytes key(keyLength, 0x5a);
        for (size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
            SCOPED_TRACE(std::to_string(keyLength) + "/" + std::to_string(length));
            Bytes plain(length, 0xc3);
            Bytes cipher = engine::AesCbcEncrypt(key, kIv, plain);
            // Rounds up to the next whole block, with a full extra one for exact multiples: 15
            // gives 16, 16 gives 32, 17 gives 32.
            EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16);
            EXPECT_EQ(engine::AesCbcDecrypt(key, kIv, cipher), plain);
        }
    }
}

TEST(AesCbc, RejectsWrongKeyAndVectorLengths) {
    Bytes cipher = engine::AesCbcEncrypt(kKey128, kIv, BytesOf("abc"));
    // The valid lengths 16, 24 and 32 are left out. The neighbours 15, 17, 31 and 33 catch a check
    // that is off by one.
    for (size_t keyLength : {0u, 1u, 15u, 17u, 20u, 31u, 33u, 64u}) {
        SCOPED_TRACE(keyLength);
        EXPECT_THROW(engine::AesCbcEncrypt(Bytes(keyLength, 1), kIv, BytesOf("abc")), CryptoError);
        EXPECT_THROW(engine::AesCbcDecrypt(Bytes(keyLength, 1), kIv, cipher), CryptoError);
    }
    // The vector must be one block of 16 bytes, even where 32 would be a valid key length.
    for (size_t ivLength : {0u, 8u, 15u, 17u, 32u}) {
        SCOPED_TRACE(ivLength);
        EXPECT_THROW(engine::AesCbcEncrypt(kKey128, Bytes(ivLength, 1), BytesOf("abc")), CryptoError);
        EXPECT_THROW(engine::AesCbcDecrypt(kKey128, Bytes(ivLength, 1), cipher), CryptoError);
    }
}

TEST(AesCbc, RejectsTruncatedOrPartialCipherText) {
    Bytes cipher = engine::AesCbcEncrypt(kKey128, kIv, Bytes(20, 7));
    ASSERT_EQ(cipher.size(), 32u);
    // Length 16 is missing on purpose: the first block decrypts to sixteen 0x07 bytes, whose last
    // seven form a valid pad, so it would be accepted as nine bytes.
    for (size_t length : {0u, 1u, 15u, 17u, 31u}) {
        SCOPED_TRACE(length);
        EXPECT_THROW(engine::AesCbcDecrypt(kKey128, kIv, Bytes(cipher.begin(), cipher.begin() + length)),
                     CryptoError);
    }
}

TEST(AesCbc, RejectsBadPadding) {
    // Sixteen plain bytes leave a last block of sixteen 0x10s; flipping a byte of the block before
    // flips the same byte of that pad.
    Bytes cipher = engine::AesCbcEncrypt(kKey128, kIv, Bytes(16, 0x41));
    struct Case {
        size_t index;
        uint8_t flip;
        const char* name;
    };
    // The last byte becomes 0x10 ^ 0x10 = 0 or 0x10 ^ 0x01 = 17, both outside 1 to 16. The other
    // two cases keep the length of 16 but spoil one of the bytes it covers, the last of them at
    // the far end of the pad.
    for (Case c : {Case{15, 0x10, "pad of zero"}, Case{15, 0x01, "pad of seventeen"},
                   Case{14, 0x01, "inconsistent pad bytes"}, Case{0, 0x20, "first pad byte wrong"}}) {
        SCOPED_TRACE(c.name);
        Bytes tampered = cipher;
        tampered[c.index] ^= c.flip;
        EXPECT_THROW(engine::AesCbcDecrypt(kKey128, kIv, tampered), CryptoError);
    }
}
