#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Every failure of the crypto module: a bad key or vector length, bad padding, malformed Base64 or
// text, or a failing random source. Messages never contain key or plain-text material.
class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
