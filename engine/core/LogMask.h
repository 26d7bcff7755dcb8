#pragma once
#include <string>
#include <string_view>

namespace engine {

// A log line fit to show to anyone: e-mail addresses, the values of members and parameters named
// like secrets (token, id_token, password, secret, key, user_id, UserId, Authorization), bearer and
// basic credentials and signed tokens (three dot-joined base64url parts) read "(hidden)".
// Code must still never log secrets; this is the second line of defence for what shows on a screen.
std::string HideSecrets(std::string_view line);

}  // namespace engine
