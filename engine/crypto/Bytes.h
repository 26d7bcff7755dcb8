#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Raw bytes as the crypto functions take and give them.
using Bytes = std::vector<uint8_t>;

}  // namespace engine
