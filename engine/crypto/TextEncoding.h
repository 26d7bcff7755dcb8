#pragma once
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine {

// Text in a std::string is UTF-8. These convert it to and from ISO-8859-1 (Latin-1) bytes, which the
// HTTP Basic authentication header is built from.

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// Each character becomes one byte; a character above U+00FF, which Latin-1 cannot hold, becomes '?'.
// Throws CryptoError if the text is not well-formed UTF-8.
Bytes Utf8ToLatin1(std::string_view text);

// Every byte is a character U+0000..U+00FF, so this cannot fail.
std::string Latin1ToUtf8(const Bytes& latin1);

}  // namespace engine
