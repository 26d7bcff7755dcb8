#pragma once
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

// HMAC-SHA256 of message under key: 32 bytes. Any key length is allowed (an empty one too).
Bytes HmacSha256(std::string_view key, std::string_view message);

// Compares two byte strings in time that depends only on their lengths, for checking signatures.
bool ConstantTimeEquals(const Bytes& a, const Bytes& b);

}  // namespace engine
