#include <gtest/gtest.h>

#include "engine/crypto/CryptoError.h"
#include "engine/crypto/TextEncoding.h"
#include "TestSupport.h"

using namespace cryptotest;
using engine::Bytes;
using engine::CryptoError;

TEST(TextEncoding, ValidatesUtf8) {
    const char* good[] = {"", "plain ascii", "Gr\xc3\xb6\xc3\x9f" "e", "\xe2\x9c\x93", "\xf0\x9f\x98\x80",
                          "\xef\xbf\xbf", "\xf4\x8f\xbf\xbf"};
    for (const char* text : good) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(engine::IsValidUtf8(text));
    }
    const char* bad[] = {
        "\x80",              // lone continuation byte
        "a\xc3",             // cut after the lead byte
        "\xe2\x9c",          // cut inside a three-byte sequence
        "\xf0\x9f\x98",      // cut inside a four-byte sequence
        "\xc3(",             // lead byte without continuation
        "\xc0\xaf",          // overlong slash
        "\xc1\xbf",          // overlong
        "\xe0\x80\xaf",      // overlong three-byte
        "\xf0\x80\x80\xaf",  // overlong four-byte
        "\xed\xa0\x80",      // surrogate
        "\xed\xbf\xbf",      // surrogate
        "\xf4\x90\x80\x80",  // above U+10FFFF
        "\xf8\x88\x80\x80\x80",
        "\xff",
        "\xfe",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_FALSE(engine::IsValidUtf8(text));
    }
}

TEST(TextEncoding, ConvertsUtf8ToLatin1WithQuestionMarksForWideCharacters) {
    EXPECT_EQ(engine::Utf8ToLatin1("Gr\xc3\xb6\xc3\x9f" "e"), FromHex("4772f6df65"));
    EXPECT_EQ(engine::Utf8ToLatin1("user:p\xc3\xa4ss"), Concat(BytesOf("user:p"), FromHex("e47373")));
    // U+2713 and U+1F600 have no Latin-1 byte; each becomes one '?'.
    EXPECT_EQ(engine::Utf8ToLatin1("a\xe2\x9c\x93" "b\xf0\x9f\x98\x80\xc3\xbf"), BytesOf("a?b?\xff"));
    EXPECT_THROW(engine::Utf8ToLatin1("ok\xc3"), CryptoError);
    EXPECT_THROW(engine::Utf8ToLatin1("\xed\xa0\x80"), CryptoError);
}

TEST(TextEncoding, Latin1RoundTripsThroughUtf8) {
    Bytes all(256);
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<uint8_t>(i);
    }
    std::string utf8 = engine::Latin1ToUtf8(all);
    EXPECT_EQ(utf8.size(), 128u + 2 * 128u);
    EXPECT_TRUE(engine::IsValidUtf8(utf8));
    EXPECT_EQ(engine::Latin1ToUtf8(FromHex("e9ff")), "\xc3\xa9\xc3\xbf");
    EXPECT_EQ(engine::Utf8ToLatin1(utf8), all);
}
