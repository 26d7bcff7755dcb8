/*
 * Turns preference entries into the bytes of a file and back. The body is a header line, an entry
 * count and length-prefixed entries, followed by a checksum line over all of it. Decoding checks
 * the checksum first and then parses strictly, so it accepts only the layout that encoding writes.
 */
#include "engine/storage/PrefFileFormat.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view Header = "kickvane-prefs 1\n";
constexpr std::string_view ChecksumTag = "crc32 ";
constexpr size_t ChecksumLineSize = 6 + 8 + 1;  // tag, eight hex digits, newline

// Precomputes the effect of eight single-bit CRC steps for every byte value, so that Crc32 needs
// one lookup per byte.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

std::uint32_t Crc32(std::string_view bytes) {
    static constexpr auto table = MakeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string ChecksumLine(std::string_view body) {
    // Eight digits and the terminating null. The zero padding keeps the line at ChecksumLineSize,
    // which decoding relies on to find it.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Crc32(body)));
    return std::string(ChecksumTag) + hex + "\n";
}

// Reads the body front to back; every step fails instead of reading past the end.
class Reader {
public:
    explicit Reader(std::string_view body) : _rest(body) {}

    bool Literal(std::string_view text) {
        if (_rest.substr(0, text.size()) != text) return false;
        _rest.remove_prefix(text.size());
        return true;
    }

    // A decimal number without sign or leading zeros, then the given terminator.
    bool Number(size_t& value, char terminator) {
        size_t end = _rest.find(terminator);
        // At most 19 digits are taken, which always fit an unsigned 64-bit value.
        if (end == std::string_view::npos || end == 0 || end > 19) return false;
        if (end > 1 && _rest[0] == '0') return false;
        auto [ptr, ec] = std::from_chars(_rest.data(), _rest.data() + end, value);
        // Stopping early means a character that is no digit, as in "12x", and the number is
        // refused.
        if (ec != std::errc{} || ptr != _rest.data() + end) return false;
        _rest.remove_prefix(end + 1);
        return true;
    }

    bool Bytes(size_t count, std::string_view& bytes) {
        // Compared with what is left before anything is taken, so a huge size from the file cannot
        // run past the end.
        if (count > _rest.size()) return false;
        bytes = _rest.substr(0, count);
        _rest.remove_prefix(count);
        return true;
    }

    bool AtEnd() const { return _rest.empty(); }

private:
    std::string_view _rest;
};

bool Fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

bool DecodeBody(std::string_view body, PrefEntries& entries, std::string& error) {
    Reader reader(body);
    size_t count = 0;
    if (!reader.Literal(Header)) return Fail(error, "not a preference file");
    if (!reader.Literal("entries ") || !reader.Number(count, '\n')) return Fail(error, "bad entry count");
    // Filled separately, so the caller's entries stay untouched when a later step fails.
    PrefEntries decoded;
    // Nothing is reserved from count: one that is too large simply fails at the first missing
    // entry.
    for (size_t i = 0; i < count; ++i) {
        size_t keySize = 0, valueSize = 0;
        std::string_view key, value;
        if (!reader.Number(keySize, ' ') || !reader.Number(valueSize, '\n') || !reader.Bytes(keySize, key) ||
            !reader.Bytes(valueSize, value) || !reader.Literal("\n")) {
            return Fail(error, "entry " + std::to_string(i) + " is cut short");
        }
        if (!decoded.emplace(key, value).second) return Fail(error, "a key appears twice");
    }
    if (!reader.AtEnd()) return Fail(error, "bytes after the last entry");
    entries = std::move(decoded);
    return true;
}

}  // namespace

std::string EncodePrefFile(const PrefEntries& entries) {
    std::string body(Header);
    body += "entries " + std::to_string(entries.size()) + "\n";
    // Key "volume" with value "7" becomes "6 1", a newline, "volume7" and a newline. As sizes come
    // first, keys and values may themselves hold spaces or newlines.
    for (const auto& [key, value] : entries) {
        body += std::to_string(key.size()) + " " + std::to_string(value.size()) + "\n";
        body += key;
        body += value;
        body += "\n";
    }
    return body + ChecksumLine(body);
}

bool DecodePrefFile(std::string_view bytes, PrefEntries& entries, std::string& error) {
    if (bytes.size() < ChecksumLineSize) {
        error = bytes.empty() ? "the file is empty" : "the file is cut short";
        return false;
    }
    std::string_view body = bytes.substr(0, bytes.size() - ChecksumLineSize);
    // The whole line is compared, tag and newline included, so a file that lost its last byte
    // fails here too.
    if (bytes.substr(body.size()) != ChecksumLine(body)) {
        error = "checksum mismatch: the file is torn or damaged";
        return false;
    }
    return DecodeBody(body, entries, error);
}

}  // namespace engine
