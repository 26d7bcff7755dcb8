/*
 * Validates UTF-8 and converts it to and from Latin-1. Validation and the conversion to Latin-1
 * both step through the text with DecodeAt, so they accept exactly the same input. The opposite
 * direction needs no decoding, since each byte value is already the code point.
 */
#include "engine/crypto/TextEncoding.h"

#include <optional>

#include "engine/crypto/CryptoError.h"

namespace engine {
namespace {

struct Decoded {
    char32_t codePoint;
    size_t length;
};

bool IsContinuation(uint8_t b) {
    return (b & 0xc0) == 0x80;
}

// Reads one character at pos; none if the sequence there is malformed, overlong, a surrogate or out of range.
std::optional<Decoded> DecodeAt(std::string_view text, size_t pos) {
    // Needs pos to be inside the text.
    uint8_t lead = static_cast<uint8_t>(text[pos]);
    if (lead < 0x80) {
        return Decoded{lead, 1};
    }
    size_t length;
    char32_t cp;
    char32_t minimum;
    if ((lead & 0xe0) == 0xc0) {
        // minimum is the smallest code point that needs this length. The bytes C0 80 decode to 0,
        // below 0x80, and are refused as overlong.
        length = 2, cp = lead & 0x1f, minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, cp = lead & 0x0f, minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte in lead position, or a lead of 0xf8 and above.
        return std::nullopt;
    }
    // Subtracting from the size avoids the overflow that pos + length could have, and catches a
    // character cut off at the end.
    if (text.size() - pos < length) {
        return std::nullopt;
    }
    for (size_t k = 1; k < length; ++k) {
        uint8_t b = static_cast<uint8_t>(text[pos + k]);
        if (!IsContinuation(b)) {
            return std::nullopt;
        }
        cp = (cp << 6) | (b & 0x3f);
    }
    if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
        return std::nullopt;
    }
    return Decoded{cp, length};
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        std::optional<Decoded> d = DecodeAt(text, pos);
        if (!d) {
            return false;
        }
        pos += d->length;
    }
    return true;
}

Bytes Utf8ToLatin1(std::string_view text) {
    Bytes out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        std::optional<Decoded> d = DecodeAt(text, pos);
        if (!d) {
            throw CryptoError("text is not valid UTF-8 at byte " + std::to_string(pos));
        }
        // C3 A9 decodes to (3 << 6) | 0x29 = 0xe9 and becomes that one byte.
        out.push_back(d->codePoint <= 0xff ? static_cast<uint8_t>(d->codePoint) : static_cast<uint8_t>('?'));
        pos += d->length;
    }
    return out;
}

std::string Latin1ToUtf8(const Bytes& latin1) {
    std::string out;
    // Only a starting size: bytes from 0x80 up take two characters, and the string grows as
    // needed.
    out.reserve(latin1.size());
    for (uint8_t b : latin1) {
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            // 0xe9 splits into 0xc0 | 3 = C3 and 0x80 | 0x29 = A9.
            out += static_cast<char>(0xc0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3f));
        }
    }
    return out;
}

}  // namespace engine
