/*
 * Converts between hex, text and byte buffers, and loads the recorded vectors that the crypto
 * tests compare against. Bad test data throws instead of being skipped, so a damaged vector shows
 * up as a failing test.
 */
#pragma once
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/crypto/Bytes.h"

// Small helpers for the crypto tests only; the game has its own hex conversion.
namespace cryptotest {

inline engine::Bytes FromHex(std::string_view hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::invalid_argument("bad hex digit in test data");
    };
    // Checked before the loop because hex[i + 1] would read past the end of an odd-length string.
    if (hex.size() % 2 != 0) {
        throw std::invalid_argument("odd hex length in test data");
    }
    engine::Bytes out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        // The first digit is the high half: "e9" gives 14 * 16 + 9 = 233.
        out.push_back(static_cast<uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
    }
    return out;
}

inline std::string ToLowerHex(const engine::Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline engine::Bytes BytesOf(std::string_view text) {
    return engine::Bytes(text.begin(), text.end());
}

inline std::string TextOf(const engine::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The first buffer is taken by value, so the caller's copy stays unchanged and calls can be
// nested.
inline engine::Bytes Concat(engine::Bytes a, const engine::Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline const nlohmann::json& Vectors() {
    // Parsed once, on the first call, and kept until the program ends, so tests may hold
    // references into it. If loading throws, the static stays unset and the next call tries again.
    static const nlohmann::json vectors = [] {
        std::ifstream in(std::string(KV_TESTDATA_DIR) + "/crypto-vectors.json");
        if (!in) {
            throw std::runtime_error("cannot open crypto-vectors.json");
        }
        return nlohmann::json::parse(in);
    }();
    return vectors;
}

}  // namespace cryptotest
