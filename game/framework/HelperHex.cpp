/*
 * Converts bytes to hexadecimal text and back, the high half of each byte first.
 */
#include "game/framework/HelperHex.h"

#include <stdexcept>

namespace Tromlet::Helper {
namespace {

// Gives 0 to 15, or -1 for a character outside the three ranges, which CheckedDigit turns into an
// exception.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The position only: the text may be a key.
int CheckedDigit(std::string_view text, size_t position) {
    int value = DigitValue(text[position]);
    if (value < 0) {
        throw std::invalid_argument("FromHexString: the character at position " + std::to_string(position) +
                                    " is not a hexadecimal digit");
    }
    return value;
}

}  // namespace

std::string ToHexString(const engine::Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        // The byte 0x3F splits into 3 and 15 and becomes "3F".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

engine::Bytes FromHexString(std::string_view hexString) {
    // An odd length is rounded down: "ABC" gives one byte, 10 * 16 + 11 = 171, and the C is not
    // looked at.
    engine::Bytes bytes(hexString.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(CheckedDigit(hexString, 2 * i) * 16 + CheckedDigit(hexString, 2 * i + 1));
    }
    return bytes;
}

}  // namespace Tromlet::Helper
