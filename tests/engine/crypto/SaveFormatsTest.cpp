// The two encrypted text formats the game builds from these primitives, checked against recorded
// texts: the local save records and the server envelope.
#include <gtest/gtest.h>

#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Rijndael256Cbc.h"
#include "TestSupport.h"

using namespace cryptotest;
using engine::Bytes;

namespace {

// Both values feed the key derivation, so changing either one gives a different key and the
// recorded local save texts no longer match.
constexpr int kIterations = 1000;
constexpr size_t kKeyLength = 32;

// Copies the half-open range [from, to), so Slice(stored, 32, 64) gives bytes 32 to 63. Nothing is
// checked here: the caller must make sure that from <= to <= data.size().
Bytes Slice(const Bytes& data, size_t from, size_t to) {
    return Bytes(data.begin() + static_cast<std::ptrdiff_t>(from), data.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace

TEST(LocalSaveFormat, EncryptsToTheRecordedText) {
    const auto& save = Vectors().at("local_save");
    std::string passPhrase = save.at("pass_phrase").get<std::string>();
    for (const auto& c : save.at("cases")) {
        std::string plain = c.at("plain").get<std::string>();
        SCOPED_TRACE(plain);
        Bytes salt = FromHex(c.at("salt").get<std::string>());
        Bytes iv = FromHex(c.at("iv").get<std::string>());
        Bytes key = engine::Pbkdf2HmacSha1(passPhrase, salt, kIterations, kKeyLength);
        Bytes cipher = engine::Rijndael256CbcEncrypt(key, iv, BytesOf(plain));
        // The stored text is the Base64 of salt, then IV, then cipher text, with no separators or
        // lengths. The reader has to know the fixed sizes, and the decrypting test below cuts at
        // 32 and 64.
        EXPECT_EQ(engine::Base64Encode(Concat(Concat(salt, iv), cipher)), c.at("stored").get<std::string>());
    }
}

TEST(LocalSaveFormat, DecryptsTheRecordedText) {
    const auto& save = Vectors().at("local_save");
    std::string passPhrase = save.at("pass_phrase").get<std::string>();
    for (const auto& c : save.at("cases")) {
        std::string plain = c.at("plain").get<std::string>();
        SCOPED_TRACE(plain);
        Bytes stored = engine::Base64Decode(c.at("stored").get<std::string>());
        // 96 is 32 bytes of salt, 32 of IV and at least one 32-byte cipher block. It has to be an
        // ASSERT, because the slices below would run past the end of a shorter buffer.
        ASSERT_GE(stored.size(), 96u);
        Bytes salt = Slice(stored, 0, 32);
        Bytes key = engine::Pbkdf2HmacSha1(passPhrase, salt, kIterations, kKeyLength);
        Bytes text = engine::Rijndael256CbcDecrypt(key, Slice(stored, 32, 64), Slice(stored, 64, stored.size()));
        EXPECT_EQ(TextOf(text), plain);
    }
}

TEST(LocalSaveFormat, WrongPassPhraseFailsOnPadding) {
    // One changed digit of the pass phrase; for this fixed record the last block's pad comes out invalid.
    const auto& c = Vectors().at("local_save").at("cases").at(1);
    Bytes stored = engine::Base64Decode(c.at("stored").get<std::string>());
    // Salt and iteration count are the record's own, so the pass phrase is the one thing that
    // differs from a good decryption.
    Bytes key = engine::Pbkdf2HmacSha1("0409596f72bb8e2fbe0e72386f57cc86", Slice(stored, 0, 32), kIterations, kKeyLength);
    EXPECT_THROW(engine::Rijndael256CbcDecrypt(key, Slice(stored, 32, 64), Slice(stored, 64, stored.size())),
                 engine::CryptoError);
}

TEST(ServerEnvelopeFormat, EncryptsToTheRecordedText) {
    const auto& envelope = Vectors().at("envelope");
    Bytes key = FromHex(envelope.at("hex_key").get<std::string>());
    // A 16-byte key means AES-128, unlike the 32-byte key of the local saves.
    ASSERT_EQ(key.size(), 16u);
    for (const auto& c : envelope.at("cases")) {
        std::string plain = c.at("plain").get<std::string>();
        SCOPED_TRACE(plain);
        Bytes iv = FromHex(c.at("iv").get<std::string>());
        Bytes cipher = engine::AesCbcEncrypt(key, iv, BytesOf(plain));
        // The comparison is on the exact text, so the hex must be lower case and the IV must come
        // before the colon.
        EXPECT_EQ(ToLowerHex(iv) + ":" + ToLowerHex(cipher), c.at("text").get<std::string>());
    }
}

TEST(ServerEnvelopeFormat, DecryptsTheRecordedText) {
    const auto& envelope = Vectors().at("envelope");
    Bytes key = FromHex(envelope.at("hex_key").get<std::string>());
    for (const auto& c : envelope.at("cases")) {
        std::string text = c.at("text").get<std::string>();
        SCOPED_TRACE(text);
        // Hex digits never include a colon, so the first one found is the separator. Without the
        // check below, npos + 1 would wrap to 0 and the whole text would be taken as cipher.
        size_t colon = text.find(':');
        ASSERT_NE(colon, std::string::npos);
        Bytes iv = FromHex(text.substr(0, colon));
        Bytes cipher = FromHex(text.substr(colon + 1));
        EXPECT_EQ(TextOf(engine::AesCbcDecrypt(key, iv, cipher)), c.at("plain").get<std::string>());
    }
}
