/*
 * Builds and checks tokens made of encoded claims, a dot and an encoded HMAC. The HMAC covers the
 * Base64url text of the claims, not the JSON, so the check works on the bytes received and need
 * not rebuild the JSON. VerifyIdToken goes in a fixed order: signature, decoding, parsing, then
 * the claims, and the first failure ends it with no address. Nothing is kept between calls; the
 * key and the time come from the caller.
 */
#include "tools/server/IdToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/json/Json.h"

namespace kickvane::server {
namespace {

std::string HmacSha256(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length)) {
        throw engine::CryptoError("HMAC-SHA256 failed");
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
    std::string text = engine::Base64Encode(engine::Bytes(bytes.begin(), bytes.end()));
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    return text;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    // Four characters carry three bytes, and two or three left over carry one or two; a single one
    // left over holds six bits, less than a byte, so a length such as 5 cannot occur.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string standard(text);
    for (char& c : standard) {
        if (c == '-') {
            c = '+';
        } else if (c == '_') {
            c = '/';
        } else if (c == '+' || c == '/' || c == '=') {
            return std::nullopt;
        }
    }
    // Puts back the padding: 43 characters, the length for a 32-byte HMAC, get one '='. The outer
    // % 4 turns 4 into 0 for a length that is already a multiple of four.
    standard.append((4 - standard.size() % 4) % 4, '=');
    try {
        engine::Bytes bytes = engine::Base64Decode(standard);
        return std::string(bytes.begin(), bytes.end());
    } catch (const engine::CryptoError&) {
        return std::nullopt;
    }
}

std::string MakeIdToken(std::string_view email, int64_t expirySeconds, std::string_view key) {
    engine::JsonValue claims = engine::JsonValue::object();
    claims["email"] = std::string(email);
    claims["exp"] = expirySeconds;
    std::string payload = Base64UrlEncode(engine::ToCompactText(claims));
    return payload + "." + Base64UrlEncode(HmacSha256(key, payload));
}

std::optional<std::string> VerifyIdToken(std::string_view token, std::string_view key, int64_t nowSeconds) {
    size_t dot = token.find('.');
    if (dot == std::string_view::npos || key.empty()) return std::nullopt;
    std::string_view payload = token.substr(0, dot);
    std::optional<std::string> signature = Base64UrlDecode(token.substr(dot + 1));
    std::string expected = HmacSha256(key, payload);
    // The sizes must match first, since CRYPTO_memcmp reads expected.size() bytes from both.
    if (!signature || signature->size() != expected.size() ||
        CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0) {
        return std::nullopt;
    }
    // Only a signed payload is parsed at all.
    std::optional<std::string> claimsText = Base64UrlDecode(payload);
    if (!claimsText) return std::nullopt;
    std::optional<engine::JsonValue> claims = engine::TryParseJson(*claimsText);
    if (!claims || !claims->is_object()) return std::nullopt;
    auto email = claims->find("email");
    auto exp = claims->find("exp");
    if (email == claims->end() || !email->is_string() || email->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    // The second of expiry itself is too late: exp 1000 passes at 999 and fails at 1000.
    if (exp == claims->end() || !exp->is_number_integer() || exp->get<int64_t>() <= nowSeconds) return std::nullopt;
    return email->get<std::string>();
}

}  // namespace kickvane::server
