#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kickvane::server {

// The games service's ID token: P + "." + S, where P is Base64url (no padding) of the compact JSON
// {"email":"...","exp":<Unix seconds>} and S is Base64url (no padding) of HMAC-SHA256(key, P).

// The token for an account, as the desktop games service issues it. Used by tests and the benchmark.
std::string MakeIdToken(std::string_view email, int64_t expirySeconds, std::string_view key);

// The e-mail address the token was issued to, or none when the signature does not match (compared
// in constant time), the token is malformed, or its expiry time has passed.
std::optional<std::string> VerifyIdToken(std::string_view token, std::string_view key, int64_t nowSeconds);

// Base64url without padding, as the token uses it.
std::string Base64UrlEncode(std::string_view bytes);
// Strict: alphabet characters only, no padding, no impossible length; none otherwise.
std::optional<std::string> Base64UrlDecode(std::string_view text);

}  // namespace kickvane::server
