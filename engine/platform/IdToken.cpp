/*
 * Turns claims into a signed token and back, keeping no state between calls. Making a token
 * serialises the claims, encodes that text and signs the encoded form; checking splits the token,
 * decodes both halves and compares signatures before it parses any JSON. Both directions sign the
 * payload exactly as it travels, so the result does not depend on writing the JSON out a second
 * time.
 */
#include "engine/platform/IdToken.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"
#include "engine/crypto/HmacSha256.h"
#include "engine/json/Json.h"

namespace engine {
namespace {

std::string Signature(std::string_view payload, std::string_view key) {
    Bytes mac = HmacSha256(key, payload);
    return Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size()));
}

}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
    std::string text = Base64Encode(Bytes(bytes.begin(), bytes.end()));
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    return text;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    // A length of 1 modulo 4 can never come from whole bytes.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string standard(text);
    for (char& c : standard) {
        if (c == '-') c = '+';
        else if (c == '_') c = '/';
        else if (c == '+' || c == '/' || c == '=') return std::nullopt;
    }
    // Puts back the padding that encoding stripped: a remainder of 2 gains two '=', a remainder of
    // 3 gains one. The outer modulo keeps a full group of 4 from gaining four.
    standard.append((4 - standard.size() % 4) % 4, '=');
    try {
        Bytes bytes = Base64Decode(standard);
        return std::string(bytes.begin(), bytes.end());
    } catch (const CryptoError&) {
        return std::nullopt;
    }
}

std::string MakeIdToken(const IdTokenClaims& claims, std::string_view key) {
    JsonValue body = JsonValue::object();
    body["email"] = claims.email;
    body["exp"] = claims.exp;
    std::string payload = Base64UrlEncode(ToCompactText(body));
    return payload + "." + Signature(payload, key);
}

IdTokenCheck CheckIdToken(std::string_view token, std::string_view key, int64_t now, IdTokenClaims* claims) {
    size_t dot = token.find('.');
    if (dot == std::string_view::npos || token.find('.', dot + 1) != std::string_view::npos) {
        return IdTokenCheck::Malformed;
    }
    std::string_view payload = token.substr(0, dot), signature = token.substr(dot + 1);
    std::optional<std::string> given = Base64UrlDecode(signature);
    std::optional<std::string> json = Base64UrlDecode(payload);
    if (!given || !json) return IdTokenCheck::Malformed;
    // The signature is settled before the payload is parsed, so a wrongly signed token is
    // BadSignature even when its JSON is broken too.
    if (!ConstantTimeEquals(HmacSha256(key, payload), Bytes(given->begin(), given->end()))) {
        return IdTokenCheck::BadSignature;
    }
    std::optional<JsonValue> body = TryParseJson(*json);
    if (!body || !body->is_object() || !body->contains("email") || !(*body)["email"].is_string() ||
        !body->contains("exp") || !(*body)["exp"].is_number_integer()) {
        return IdTokenCheck::Malformed;
    }
    int64_t exp = (*body)["exp"].get<int64_t>();
    if (now >= exp) return IdTokenCheck::Expired;
    // claims may be null when only the verdict is wanted.
    if (claims) *claims = {(*body)["email"].get<std::string>(), exp};
    return IdTokenCheck::Valid;
}

}  // namespace engine
