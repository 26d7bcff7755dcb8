#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The desktop games service's ID token: the player's e-mail address and an expiry time, signed so
// that the game server can trust them.
//
//   token   = payload "." signature
//   payload = Base64url, no padding, of the compact JSON {"email":"<address>","exp":<Unix seconds>}
//   signature = Base64url, no padding, of HMAC-SHA256(key, the ASCII bytes of payload)
//
// The key is a development key from the settings; a token is only as secret as that key.
struct IdTokenClaims {
    std::string email;
    int64_t exp = 0;
};

std::string MakeIdToken(const IdTokenClaims& claims, std::string_view key);

// Why a token was not accepted.
enum class IdTokenCheck { Valid, Malformed, BadSignature, Expired };

// Checks the form, the signature (in constant time) and the expiry: a token is expired once now
// has reached exp. claims is filled for a valid token only.
IdTokenCheck CheckIdToken(std::string_view token, std::string_view key, int64_t now, IdTokenClaims* claims = nullptr);

// Base64url without padding, and its strict inverse (none for anything else).
std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace engine
