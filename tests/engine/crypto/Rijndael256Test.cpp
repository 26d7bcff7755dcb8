/*
 * Checks Rijndael with a 32-byte block and a 32-byte key, unlike AES, whose block is 16 bytes.
 * Three layers are covered: the raw block cipher, CBC over whole blocks without padding, and CBC
 * that adds and checks padding. The unpadded calls also serve as tools for the padded ones, either
 * to show the pad or to build a malformed one.
 */
#include <gtest/gtest.h>

#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Rijndael256.h"
#include "engine/crypto/Rijndael256Cbc.h"
#include "TestSupport.h"

using namespace cryptotest;
using engine::Bytes;
using engine::CryptoError;

namespace {

const Bytes kKey = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
const Bytes kIv = FromHex("f0e0d0c0b0a090807060504030201000ffeeddccbbaa99887766554433221100");

// Gives repeatable bytes 3, 10, 17 and so on, wrapping at 256. The values differ within any 256
// bytes in a row, so swapped or shifted blocks would show up.
Bytes Pattern(size_t length) {
    Bytes out(length);
    for (size_t i = 0; i < length; ++i) {
        out[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return out;
}

}  // namespace

TEST(Rijndael256Cbc, MatchesKnownAnswers) {
    const auto& cases = Vectors().at("rijndael256_cbc");
    // Without this check an empty list would let the test pass with nothing compared.
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        Bytes key = FromHex(c.at("key").get<std::string>());
        Bytes iv = FromHex(c.at("iv").get<std::string>());
        Bytes plain = FromHex(c.at("plaintext").get<std::string>());
        Bytes cipher = FromHex(c.at("ciphertext").get<std::string>());
        SCOPED_TRACE(c.at("ciphertext").get<std::string>());
        EXPECT_EQ(ToLowerHex(engine::Rijndael256CbcEncryptBlocks(key, iv, plain)), ToLowerHex(cipher));
        EXPECT_EQ(ToLowerHex(engine::Rijndael256CbcDecryptBlocks(key, iv, cipher)), ToLowerHex(plain));
    }
}

TEST(Rijndael256Cbc, FirstBlockIsTheBlockCipherOfPlainXorVector) {
    // Ties the mode to the raw block cipher, using the first known-answer case.
    const auto& c = Vectors().at("rijndael256_cbc").at(0);
    Bytes key = FromHex(c.at("key").get<std::string>());
    Bytes iv = FromHex(c.at("iv").get<std::string>());
    Bytes plain = FromHex(c.at("plaintext").get<std::string>());
    Bytes cipher = FromHex(c.at("ciphertext").get<std::string>());
    engine::Rijndael256 rijndael(key);
    engine::Rijndael256::Block in;
    engine::Rijndael256::Block expected;
    for (size_t i = 0; i < in.size(); ++i) {
        // CBC mixes the vector into the first plain block before encryption, so the block cipher's
        // input is the XOR of the two.
        in[i] = plain[i] ^ iv[i];
        expected[i] = cipher[i];
    }
    EXPECT_EQ(rijndael.EncryptBlock(in), expected);
    // Raw decryption gives back the mixed block, not the plain text; the vector would still have
    // to be removed.
    EXPECT_EQ(rijndael.DecryptBlock(expected), in);
}

TEST(Rijndael256Cbc, PaddedLengthsAndRoundTrip) {
    struct Case {
        size_t plain;
        size_t cipher;
    };
    // The cipher length is (plain / 32 + 1) * 32: 31 gives 32, 73 gives 96, and 96 gives 128
    // because whole blocks gain a full block of padding.
    for (Case c : {Case{0, 32}, Case{1, 32}, Case{31, 32}, Case{32, 64}, Case{33, 64}, Case{73, 96}, Case{96, 128}}) {
        SCOPED_TRACE(c.plain);
        Bytes plain = Pattern(c.plain);
        Bytes cipher = engine::Rijndael256CbcEncrypt(kKey, kIv, plain);
        EXPECT_EQ(cipher.size(), c.cipher);
        EXPECT_EQ(engine::Rijndael256CbcDecrypt(kKey, kIv, cipher), plain);
    }
}

TEST(Rijndael256Cbc, PaddingIsAFullBlockOfThirtyTwosForWholeBlocks) {
    Bytes plain = Pattern(32);
    // The unpadded decryptor leaves the padding in place, so it can be inspected.
    Bytes padded = engine::Rijndael256CbcDecryptBlocks(kKey, kIv, engine::Rijndael256CbcEncrypt(kKey, kIv, plain));
    ASSERT_EQ(padded.size(), 64u);
    EXPECT_EQ(Bytes(padded.begin() + 32, padded.end()), Bytes(32, 32));
}

TEST(Rijndael256Cbc, RejectsBadPadding) {
    // Last plain block as the decryptor would see it after removing the cipher; each one is malformed.
    struct Case {
        const char* name;
        Bytes lastBlock;
    };
    // The last byte states the pad length, valid from 1 to 32. Here 0 and 33 lie just outside that
    // range.
    Bytes zeroPad = Pattern(32);
    zeroPad[31] = 0;
    Bytes tooLong = Pattern(32);
    tooLong[31] = 33;
    Bytes mixed = Pattern(32);
    // The last byte claims three pad bytes, but the middle one of the three is 2.
    mixed[29] = 3, mixed[30] = 2, mixed[31] = 3;
    // A pad of 32 covers the whole block, so the check has to reach its very first byte.
    Bytes fullButOneWrong(32, 32);
    fullButOneWrong[0] = 31;
    for (const Case& c : {Case{"pad of zero", zeroPad}, Case{"pad over a block", tooLong},
                          Case{"inconsistent pad bytes", mixed}, Case{"full pad, first byte wrong", fullButOneWrong}}) {
        SCOPED_TRACE(c.name);
        // The unpadded call encrypts the crafted block as it is; the padded one would append a
        // valid pad after it.
        Bytes cipher = engine::Rijndael256CbcEncryptBlocks(kKey, kIv, Concat(Pattern(32), c.lastBlock));
        EXPECT_THROW(engine::Rijndael256CbcDecrypt(kKey, kIv, cipher), CryptoError);
    }
}

TEST(Rijndael256Cbc, RejectsBadLengths) {
    // Forty bytes are padded to 64, so cutting one leaves 63, which is not a whole number of
    // blocks.
    Bytes cipher = engine::Rijndael256CbcEncrypt(kKey, kIv, Pattern(40));
    Bytes truncated(cipher.begin(), cipher.end() - 1);
    EXPECT_THROW(engine::Rijndael256CbcDecrypt(kKey, kIv, truncated), CryptoError);
    // Even empty plain text encrypts to one block, so empty cipher text can't be valid.
    EXPECT_THROW(engine::Rijndael256CbcDecrypt(kKey, kIv, Bytes{}), CryptoError);
    EXPECT_THROW(engine::Rijndael256CbcEncryptBlocks(kKey, kIv, Pattern(33)), CryptoError);
    EXPECT_THROW(engine::Rijndael256CbcDecryptBlocks(kKey, kIv, Pattern(31)), CryptoError);

    // The AES key lengths 16 and 24 are refused as well; 32 is the only size accepted here.
    for (size_t keyLength : {0u, 16u, 24u, 31u, 33u}) {
        SCOPED_TRACE(keyLength);
        EXPECT_THROW(engine::Rijndael256 rijndael(Pattern(keyLength)), CryptoError);
        EXPECT_THROW(engine::Rijndael256CbcEncrypt(Pattern(keyLength), kIv, Pattern(5)), CryptoError);
        EXPECT_THROW(engine::Rijndael256CbcDecrypt(Pattern(keyLength), kIv, cipher), CryptoError);
    }
    // The vector has to match the 32-byte block, so the 16 bytes that AES uses are too short.
    for (size_t ivLength : {0u, 16u, 31u, 33u}) {
        SCOPED_TRACE(ivLength);
        EXPECT_THROW(engine::Rijndael256CbcEncrypt(kKey, Pattern(ivLength), Pattern(5)), CryptoError);
        EXPECT_THROW(engine::Rijndael256CbcDecrypt(kKey, Pattern(ivLength), cipher), CryptoError);
    }
}
