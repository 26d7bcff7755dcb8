/*
 * Checks PBKDF2 with HMAC-SHA1 against published answers, then its output length, empty inputs and
 * parameter limits. Keys are derived in 20-byte pieces, the size of a SHA-1 hash, and cut to the
 * length asked for.
 */
#include <gtest/gtest.h>

#include "engine/crypto/CryptoError.h"
#include "engine/crypto/Pbkdf2.h"
#include "TestSupport.h"

using namespace cryptotest;
using engine::CryptoError;

namespace {

// Password and salt are std::string because one case has zero bytes inside them, where a C string
// would end. The length is in bytes and the key is hex.
struct Rfc6070Case {
    std::string password;
    std::string salt;
    int iterations;
    size_t length;
    const char* key;
};

}  // namespace

// RFC 6070; the 16777216-iteration case is left out for its running time.
TEST(Pbkdf2HmacSha1, MatchesRfc6070) {
    const Rfc6070Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Rfc6070Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ToLowerHex(engine::Pbkdf2HmacSha1(c.password, BytesOf(c.salt), c.iterations, c.length)), c.key);
    }
}

TEST(Pbkdf2HmacSha1, LongerKeyExtendsShorterOne) {
    // A 32-byte key spans two SHA-1 blocks; its first 20 bytes are the 20-byte key.
    auto shortKey = engine::Pbkdf2HmacSha1("password", BytesOf("salt"), 2, 20);
    // The second piece supplies the last 12 bytes; asking for more must not alter the first 20.
    auto longKey = engine::Pbkdf2HmacSha1("password", BytesOf("salt"), 2, 32);
    ASSERT_EQ(longKey.size(), 32u);
    EXPECT_EQ(engine::Bytes(longKey.begin(), longKey.begin() + 20), shortKey);
}

TEST(Pbkdf2HmacSha1, AcceptsEmptyPasswordAndSalt) {
    EXPECT_EQ(engine::Pbkdf2HmacSha1("", {}, 1, 32).size(), 32u);
}

// Iteration count and key length must both be at least 1.
TEST(Pbkdf2HmacSha1, RejectsBadParameters) {
    EXPECT_THROW(engine::Pbkdf2HmacSha1("p", BytesOf("s"), 0, 20), CryptoError);
    EXPECT_THROW(engine::Pbkdf2HmacSha1("p", BytesOf("s"), -1, 20), CryptoError);
    EXPECT_THROW(engine::Pbkdf2HmacSha1("p", BytesOf("s"), 1, 0), CryptoError);
}
