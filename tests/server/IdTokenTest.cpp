/*
 * Checks ID tokens, two base64url parts joined by a dot, from both ends: what MakeIdToken writes
 * is compared with a fixed token, and VerifyIdToken must give back the email or refuse. Signed
 * builds tokens with a valid signature around any claims, so that the claim checks are reached
 * too. The time is an argument throughout, so results do not depend on the machine's clock.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/platform/IdToken.h"
#include "tools/server/RequestApi.h"

namespace kickvane::server {
namespace {

using engine::Base64UrlDecode;
using engine::Base64UrlEncode;

std::string MakeIdToken(const std::string& email, int64_t expiry, const std::string& key) {
    return engine::MakeIdToken({email, expiry}, key);
}

constexpr const char* kKey = "kickvane-dev-id-token-key";
// {"email":"player@example.com","exp":4102444800} signed with kKey, made outside this code.
constexpr const char* kVector =
    "eyJlbWFpbCI6InBsYXllckBleGFtcGxlLmNvbSIsImV4cCI6NDEwMjQ0NDgwMH0.kOa72hUL7Wq6utxOdGaHNk0Fg0wiKTuZnN-L-y4IUB0";
// In seconds, as exp is, and below the 4102444800 of kVector, so that token is still valid at this
// time.
constexpr int64_t kNow = 1766500000;

// Any claims text, signed properly, to reach the checks behind the signature.
std::string Signed(const std::string& claims) {
    std::string payload = Base64UrlEncode(claims);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The signature covers the encoded payload text, not the raw claims.
    HMAC(EVP_sha256(), kKey, static_cast<int>(std::strlen(kKey)),
         reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), digest, &length);
    return payload + "." + Base64UrlEncode(std::string(reinterpret_cast<char*>(digest), length));
}

TEST(IdToken, MatchesTheAgreedFormatBothWays) {
    EXPECT_EQ(MakeIdToken("player@example.com", 4102444800, kKey), kVector);
    EXPECT_EQ(VerifyIdToken(kVector, kKey, kNow), "player@example.com");
}

TEST(IdToken, RefusesEveryForgeryAndExpiry) {
    const std::string good = kVector;
    const std::string payload = good.substr(0, good.find('.'));
    const std::string signature = good.substr(good.find('.') + 1);
    struct Case {
        const char* what;
        std::string token;
        std::string key;
        int64_t now;
    };
    std::string flipped = signature;
    // The replacement stays inside the base64url alphabet and always differs from the old
    // character (here '7' becomes 'A'), so the refusal comes from the signature not matching
    // rather than from failed decoding.
    flipped[3] = flipped[3] == 'A' ? 'B' : 'A';
    // The expired case passes a now equal to exp: a token is already refused in the second its exp
    // names.
    const std::vector<Case> cases = {
        {"other key", good, "another-key", kNow},
        {"empty key", good, "", kNow},
        {"changed signature", payload + "." + flipped, kKey, kNow},
        {"truncated signature", payload + "." + signature.substr(0, 20), kKey, kNow},
        {"padded signature", good + "=", kKey, kNow},
        {"no dot", payload + signature, kKey, kNow},
        {"payload of another account, old signature",
         MakeIdToken("thief@example.com", 4102444800, kKey).substr(0, payload.size()) + "." + signature, kKey, kNow},
        {"expired", good, kKey, 4102444800},
        {"empty", "", kKey, kNow},
    };
    for (const Case& c : cases) EXPECT_FALSE(VerifyIdToken(c.token, c.key, c.now)) << c.what;

    // Signed claims that are not what the games service issues.
    EXPECT_EQ(VerifyIdToken(Signed(R"({"email":"a@b.c","exp":4102444800})"), kKey, kNow), "a@b.c");
    for (const std::string claims : {R"({"exp":4102444800})", R"({"email":"","exp":4102444800})",
                                     R"({"email":"a@b.c","exp":"4102444800"})", R"({"email":"a@b.c"})",
                                     R"({"email":"a@b.c","exp":18446744073709551615})", "[]", "not json"}) {
        EXPECT_FALSE(VerifyIdToken(Signed(claims), kKey, kNow)) << claims;
    }
}

TEST(IdToken, Base64UrlRoundTripsAndRejectsTheStandardAlphabet) {
    // The length is given because the zero byte would otherwise end the string after three bytes.
    const std::string bytes("\xfb\xff\xfe\x00\x01", 5);
    EXPECT_EQ(Base64UrlEncode(bytes), "-__-AAE");
    EXPECT_EQ(Base64UrlDecode("-__-AAE"), bytes);
    EXPECT_FALSE(Base64UrlDecode("+//+AAE"));
    EXPECT_FALSE(Base64UrlDecode("-__-AAE="));
    // One character carries 6 bits, too few for a byte.
    EXPECT_FALSE(Base64UrlDecode("A"));
}

}  // namespace
}  // namespace kickvane::server
