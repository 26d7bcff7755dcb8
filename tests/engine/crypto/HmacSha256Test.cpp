#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/HmacSha256.h"
#include "tests/engine/crypto/TestSupport.h"

namespace {

using cryptotest::ToLowerHex;

// RFC 4231 test cases 1, 2 and 6 (a key longer than the hash's block is hashed first).
TEST(HmacSha256, KnownAnswers) {
    struct Case {
        std::string key, message, mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ToLowerHex(engine::HmacSha256(c.key, c.message)), c.mac);
    }
    // Empty key and message are allowed and still give 32 bytes.
    EXPECT_EQ(engine::HmacSha256("", "").size(), 32u);
}

TEST(HmacSha256, ConstantTimeEqualsComparesWholeStrings) {
    const engine::Bytes a{1, 2, 3}, b{1, 2, 4}, shorter{1, 2};
    EXPECT_TRUE(engine::ConstantTimeEquals(a, a));
    EXPECT_FALSE(engine::ConstantTimeEquals(a, b));
    EXPECT_FALSE(engine::ConstantTimeEquals(a, shorter));
    EXPECT_TRUE(engine::ConstantTimeEquals({}, {}));
}

}  // namespace
