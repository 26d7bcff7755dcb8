/*
 * Checks the conversion between bytes and hexadecimal text in both directions, including a round
 * trip over the 256 byte values. Writing gives uppercase, reading takes either case, and bad
 * digits raise an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/framework/HelperHex.h"

namespace {

using engine::Bytes;
using Tromlet::Helper::FromHexString;
using Tromlet::Helper::ToHexString;

TEST(HelperHexTest, ToHexStringWritesTwoUppercaseDigitsPerByte) {
    EXPECT_EQ(ToHexString(Bytes{0x0A, 0xFF}), "0AFF");
    EXPECT_EQ(ToHexString(Bytes{}), "");
    EXPECT_EQ(ToHexString(Bytes{0x00, 0x10, 0x9c}), "00109C");
}

TEST(HelperHexTest, FromHexStringReadsEitherCaseAndIgnoresAnUnpairedLastCharacter) {
    EXPECT_EQ(FromHexString("0aff"), (Bytes{0x0A, 0xFF}));
    EXPECT_EQ(FromHexString("0AFF"), (Bytes{0x0A, 0xFF}));
    EXPECT_EQ(FromHexString("abc"), (Bytes{0xAB}));
    // The z is the unpaired third character, so it is dropped before anyone asks whether it is a
    // digit.
    EXPECT_EQ(FromHexString("abz"), (Bytes{0xAB}));
    EXPECT_EQ(FromHexString(""), Bytes{});
    Bytes all(256);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(FromHexString(ToHexString(all)), all);
}

TEST(HelperHexTest, FromHexStringRefusesANonDigitAndNamesOnlyItsPosition) {
    // The bad character stands first or second in its pair, and a 0x prefix is refused at its x.
    for (const char* text : {"0g", "g0", "12 4", "1-", "0x12"}) {
        EXPECT_THROW(FromHexString(text), std::invalid_argument) << text;
    }
    try {
        FromHexString("00s3cret");
        FAIL();
    } catch (const std::invalid_argument& e) {
        // Positions count from zero: the two zeros are 0 and 1, so the s is at 2. The message must
        // not repeat the input, which may be secret.
        EXPECT_NE(std::string(e.what()).find("position 2"), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos);
    }
}

}  // namespace
