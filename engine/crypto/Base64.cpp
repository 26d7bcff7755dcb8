/*
 * Turns bytes into Base64 text and back, moving three bytes at a time through a 24-bit group of
 * four 6-bit values. Encoding indexes the alphabet string; decoding goes through a reverse table
 * built from that same string at compile time, so the two directions cannot disagree. Malformed
 * text ends in a CryptoError, never in partial output.
 */
#include "engine/crypto/Base64.h"

#include <array>

#include "engine/crypto/CryptoError.h"

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(kInvalid);
    // Stops at 64 so that the string's terminating NUL stays invalid.
    for (int i = 0; i < 64; ++i) {
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

uint32_t SextetAt(std::string_view text, size_t index) {
    // The cast keeps bytes of 0x80 and above from becoming negative indexes where char is signed.
    int8_t value = kDecode[static_cast<uint8_t>(text[index])];
    if (value == kInvalid) {
        throw CryptoError("Base64 text has a character outside the alphabet at " + std::to_string(index));
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

std::string Base64Encode(const Bytes& data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        uint32_t group = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    size_t rest = data.size() - i;
    if (rest > 0) {
        // One leftover byte 0x4d becomes 0x4d0000, giving sextets 19 and 16, so "TQ==".
        uint32_t group = uint32_t{data[i]} << 16;
        if (rest == 2) {
            group |= uint32_t{data[i + 1]} << 8;
        }
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Bytes Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw CryptoError("Base64 text length is not a multiple of four");
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // A non-empty text has at least four characters here, so size() - 2 is in range.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t start = 0; start < text.size(); start += 4) {
        bool last = start + 4 == text.size();
        size_t used = last ? 4 - padding : 4;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Padding positions shift in zeros to keep the group 24 bits wide. An "=" anywhere
            // else reaches SextetAt, which throws.
            group = (group << 6) | (k < used ? SextetAt(text, start + k) : 0);
        }
        // Bits the padding leaves over must be zero, so each byte string has exactly one text.
        if ((padding == 1 && last && (group & 0xff) != 0) || (padding == 2 && last && (group & 0xffff) != 0)) {
            // "TR==" ends up here: its group is 0x4d1000, and the low 16 bits are not zero.
            throw CryptoError("Base64 text has non-zero bits before its padding");
        }
        out.push_back(static_cast<uint8_t>(group >> 16));
        if (used >= 3) {
            out.push_back(static_cast<uint8_t>(group >> 8));
        }
        if (used == 4) {
            out.push_back(static_cast<uint8_t>(group));
        }
    }
    return out;
}

}  // namespace engine
