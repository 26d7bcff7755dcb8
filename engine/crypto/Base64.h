#pragma once
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

// Base64 with the standard alphabet and "=" padding.
std::string Base64Encode(const Bytes& data);
// Strict: the length must be a multiple of four, only alphabet characters, "=" only as one or two
// final characters, and unused bits of the last group zero. No whitespace. Throws CryptoError.
Bytes Base64Decode(std::string_view text);

}  // namespace engine
