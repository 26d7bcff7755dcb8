#pragma once
#include <cstddef>

#include "engine/crypto/Bytes.h"

namespace engine {

// Bytes from the operating system's cryptographic random source; throws CryptoError if it fails.
Bytes RandomBytes(size_t count);

}  // namespace engine
