#include <gtest/gtest.h>

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "TestSupport.h"

using namespace cryptotest;
using engine::Bytes;
using engine::CryptoError;

TEST(Base64, EncodesAndDecodesRfc4648Examples) {
    struct Case {
        const char* plain;
        const char* text;
    };
    for (Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg=="},
                   Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::Base64Encode(BytesOf(c.plain)), c.text);
        EXPECT_EQ(TextOf(engine::Base64Decode(c.text)), c.plain);
    }
}

TEST(Base64, UsesPlusAndSlashAndRoundTripsEveryByte) {
    EXPECT_EQ(engine::Base64Encode(FromHex("fbff")), "+/8=");
    EXPECT_EQ(engine::Base64Decode("+/8="), FromHex("fbff"));
    Bytes all(256);
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<uint8_t>(i);
    }
    for (size_t length : {254u, 255u, 256u}) {
        Bytes data(all.begin(), all.begin() + length);
        EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(data)), data);
    }
}

TEST(Base64, RejectsMalformedText) {
    const char* bad[] = {
        "Zg",         // no padding
        "Zg=",        // short group
        "Zm9vY",      // length not a multiple of four
        "Z===",       // three pad characters
        "====",       // padding only
        "Zg==Zg==",   // padding before the end
        "Zm=v",       // pad inside a group
        "=Zg=",       // pad at the start
        "Zh==",       // stray bits before two pads
        "Zm9=",       // stray bits before one pad
        "Zm9v\n",     // trailing newline
        " Zm9v",      // leading space
        "Zm 9v",      // space inside
        "Zm9-",       // URL-safe alphabet
        "Zm9_",       // URL-safe alphabet
        "Zm9\xc3",    // byte outside ASCII
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(engine::Base64Decode(text), CryptoError);
    }
    EXPECT_THROW(engine::Base64Decode(std::string("Zm\0v", 4)), CryptoError);
}
