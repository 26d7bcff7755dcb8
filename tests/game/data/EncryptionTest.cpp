/*
 * Checks the two text formats of Encryption. The local save format is Base64 over a 32-byte salt,
 * a 32-byte vector and whole 32-byte blocks, with a key derived from a pass phrase; Encrypt and
 * Decrypt take that phrase from Const::GAME_SECRET and throw CryptoError on failure. The envelope
 * format is a hex vector, a colon and hex cipher text under a hex AES key, and its failures come
 * back as an empty optional. The variants ending in With take the phrase, salt or vector as
 * arguments, which makes output repeatable enough to compare with recorded vectors.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DataTestDir.h"
#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/json/Json.h"
#include "game/data/Encryption.h"
#include "game/framework/Const.h"
#include "game/framework/HelperHex.h"

namespace {

using Tromlet::Const;
using Tromlet::Encryption;
using Tromlet::Helper::FromHexString;

// Read and parsed once, on first use. The value is static, so references into it stay valid for
// the whole run.
const engine::JsonValue& Vectors() {
    static const engine::JsonValue vectors = [] {
        std::ifstream in(KV_TESTDATA_DIR "/crypto-vectors.json");
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return engine::ParseJson(text);
    }();
    return vectors;
}

class EncryptionTest : public DataTestDir {};

TEST_F(EncryptionTest, LocalSaveFormatMatchesTheRecordedVectors) {
    const auto& local = Vectors().at("local_save");
    // EncryptWith is given the phrase but Decrypt uses the game secret, so both directions can
    // match only if the vectors were recorded with the phrase SetUp loads.
    ASSERT_EQ(local.at("pass_phrase").get<std::string>(), kPassPhrase);
    // A short or empty list would let the loop below pass without checking much.
    ASSERT_GE(local.at("cases").size(), 3u);
    for (const auto& c : local.at("cases")) {
        const std::string plain = c.at("plain").get<std::string>();
        const std::string stored = c.at("stored").get<std::string>();
        // Salt and vector come from the record, since random ones would give a different text each
        // time. Decrypt needs neither, as it reads them from the front of the stored text.
        EXPECT_EQ(Encryption::EncryptWith(plain, kPassPhrase, FromHexString(c.at("salt").get<std::string>()),
                                          FromHexString(c.at("iv").get<std::string>())),
                  stored)
            << plain;
        EXPECT_EQ(Encryption::Decrypt(stored), plain);
    }
}

TEST_F(EncryptionTest, EncryptTakesAFreshSaltAndVectorEachCall) {
    // Padding always adds at least one byte, up to the next multiple of 32. 31 bytes fill one
    // block: 64 + 32 = 96 bytes, or 128 characters. 32 bytes need a second: 64 + 64 = 128 bytes,
    // or 172 characters. 73 bytes pad to 96: 160 bytes, or 216 characters.
    struct Case {
        size_t plainBytes, storedChars;
    } cases[] = {{0, 128}, {31, 128}, {32, 172}, {73, 216}};
    for (const Case& c : cases) {
        const std::string plain(c.plainBytes, 'x');
        std::string first = Encryption::Encrypt(plain);
        std::string second = Encryption::Encrypt(plain);
        EXPECT_EQ(first.size(), c.storedChars) << c.plainBytes;
        EXPECT_NE(first, second);
        // Base64 holds 6 bits per character, so the 256 bits of the salt reach into character 43.
        EXPECT_NE(first.substr(0, 43), second.substr(0, 43)) << "the salt must differ";
        EXPECT_EQ(Encryption::Decrypt(first), plain);
        EXPECT_EQ(Encryption::Decrypt(second), plain);
    }
    const std::string text = "Größe ✓";
    EXPECT_EQ(Encryption::Decrypt(Encryption::Encrypt(text)), text);
    EXPECT_EQ(Encryption::Generate256BitsOfRandomEntropy().size(), 32u);
    EXPECT_NE(Encryption::Generate256BitsOfRandomEntropy(), Encryption::Generate256BitsOfRandomEntropy());
}

TEST_F(EncryptionTest, DecryptRefusesTextItCannotRead) {
    const std::string good = Encryption::Encrypt("{\"a\":1}");
    engine::Bytes raw = engine::Base64Decode(good);
    // The 64 bytes of salt and vector, then half a block.
    engine::Bytes shortened(raw.begin(), raw.begin() + 64 + 16);
    engine::Bytes lastByteFlipped = raw;
    lastByteFlipped.back() ^= 0x01;
    const std::string bad[] = {
        "", "not base64!", good.substr(0, good.size() - 1),
        engine::Base64Encode(engine::Bytes(64, 0)),  // salt and vector, no block
        engine::Base64Encode(shortened),             // not whole blocks
        engine::Base64Encode(lastByteFlipped),       // the padding no longer checks out
    };
    for (const std::string& text : bad) EXPECT_THROW(Encryption::Decrypt(text), engine::CryptoError) << text;

    // Another pass phrase derives another key: the padding fails, or at worst the text is not the same.
    try {
        EXPECT_NE(Encryption::DecryptWith(good, "ffffffffffffffffffffffffffffffff"), "{\"a\":1}");
    } catch (const engine::CryptoError&) {
    }
}

TEST_F(EncryptionTest, EncryptAndDecryptNeedTheGameSecret) {
    // Made while the secret is still loaded, so that Decrypt below fails for want of the secret
    // and not because of its input.
    const std::string stored = Encryption::Encrypt("x");
    // The secret is shared by the whole process; SetUp loads it again for the next test.
    Const::GAME_SECRET.clear();
    EXPECT_THROW(Encryption::Encrypt("x"), engine::CryptoError);
    EXPECT_THROW(Encryption::Decrypt(stored), engine::CryptoError);
}

TEST_F(EncryptionTest, EnvelopeFormatMatchesTheRecordedVectors) {
    const auto& envelope = Vectors().at("envelope");
    const std::string key = envelope.at("hex_key").get<std::string>();
    for (const auto& c : envelope.at("cases")) {
        const std::string plain = c.at("plain").get<std::string>();
        const std::string text = c.at("text").get<std::string>();
        EXPECT_EQ(Encryption::EncryptAESWith(plain, key, FromHexString(c.at("iv").get<std::string>())), text);
        EXPECT_EQ(Encryption::DecryptAES(text, key), plain);
    }
}

TEST_F(EncryptionTest, EncryptAESGivesLowercaseVectorAndCipherText) {
    // The key is given in capitals, yet the text must come out in lowercase.
    const std::string key = "0618CB90267E2F1CE12A2283CB83561D";
    std::optional<std::string> text = Encryption::EncryptAES("abc", key);
    ASSERT_TRUE(text);
    // 16 vector bytes make 32 digits, the colon is one more, and "abc" pads to one 16-byte block,
    // another 32 digits.
    ASSERT_EQ(text->size(), 65u);
    EXPECT_EQ((*text)[32], ':');
    for (size_t i = 0; i < text->size(); ++i) {
        if (i != 32) {
            EXPECT_NE(std::string("0123456789abcdef").find((*text)[i]), std::string::npos) << i;
        }
    }
    EXPECT_NE(Encryption::EncryptAES("abc", key), text);
    EXPECT_EQ(Encryption::DecryptAES(*text, key), "abc");
    // AES-192 and AES-256 keys work the same way; further pieces after the cipher text are ignored.
    for (std::string wider : {key + "0011223344556677", key + key}) {
        std::optional<std::string> sealed = Encryption::EncryptAES("{\"x\":1}", wider);
        ASSERT_TRUE(sealed) << wider.size();
        EXPECT_EQ(Encryption::DecryptAES(*sealed + ":extra", wider), "{\"x\":1}");
    }
}

TEST_F(EncryptionTest, EncryptAESFailuresAnswerNoneWithAJsonWarning) {
    // No key, a key of 30 digits (15 bytes), and one of the right length whose last character is
    // not a hex digit.
    const std::string keys[] = {"", "0618cb90267e2f1ce12a2283cb8356", "0618cb90267e2f1ce12a2283cb83561x"};
    for (const std::string& key : keys) {
        engine::LogCapture log;
        EXPECT_EQ(Encryption::EncryptAES("secret plain text", key), std::nullopt) << key;
        auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << key;
        EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
        std::optional<engine::JsonValue> failure = engine::TryParseJson(lines[0].text);
        ASSERT_TRUE(failure && failure->is_object()) << lines[0].text;
        EXPECT_TRUE(failure->contains("Message"));
        EXPECT_FALSE(log.Contains("secret plain text"));
        // Every text contains the empty string, so the check for leaked key digits makes sense
        // only when there is a key.
        if (!key.empty()) {
            EXPECT_FALSE(log.Contains(key.substr(0, 16)));
        }
    }
}

TEST_F(EncryptionTest, DecryptAESFailuresAnswerNoneAndGoToStandardOutput) {
    const std::string key = "0618cb90267e2f1ce12a2283cb83561d";
    // 17 bytes pad to two blocks, so the text is 32 + 1 + 64 = 97 characters. The cases below cut
    // it at these borders.
    const std::string good = *Encryption::EncryptAES("secret plain text", key);
    std::string wrongKey = key;
    wrongKey[0] = '1';
    struct Case {
        std::string text, key;
    } cases[] = {
        {"no separator here", key},
        {good.substr(0, 32) + good.substr(33), key},           // the ":" removed
        {"zz" + good.substr(2), key},                          // a bad digit in the vector
        {good.substr(0, 33) + "q" + good.substr(34), key},     // a bad digit in the cipher text
        {good.substr(0, good.size() - 2), key},                // not whole blocks
        {good.substr(0, 33), key},                             // no cipher text
        {good.substr(2), key},                                 // a vector of the wrong length
        {good, ""},                                            // no key
        {good, key.substr(0, 30)},                             // a key of the wrong length
        {good, wrongKey},                                      // the wrong key: bad padding or not the text
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Only one capture of standard output can be open at a time, so it is closed before the
        // loop can continue early.
        testing::internal::CaptureStdout();
        std::optional<std::string> plain = Encryption::DecryptAES(c.text, c.key);
        std::string out = testing::internal::GetCapturedStdout();
        if (plain) {
            // A wrong key can, rarely, still leave valid padding; the text is then not the one sealed.
            EXPECT_NE(*plain, "secret plain text") << c.text;
            continue;
        }
        std::optional<engine::JsonValue> failure = engine::TryParseJson(out);
        EXPECT_TRUE(failure && failure->is_object()) << out;
        if (!c.key.empty()) {
            EXPECT_EQ(out.find(c.key.substr(0, 16)), std::string::npos);
        }
        EXPECT_EQ(out.find("secret plain text"), std::string::npos);
        // Unlike EncryptAES, which warns through the log, DecryptAES prints its JSON failure and
        // logs nothing.
        EXPECT_EQ(log.Lines().size(), 0u);
    }
}

}  // namespace
