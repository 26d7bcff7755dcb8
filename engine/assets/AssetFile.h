#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads a whole file. On failure answers false and puts a short reason (no such file, not a file,
// unreadable) into failure; bytes are then left empty.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& failure);

// The bytes as text, without the UTF-8 byte-order mark some editors put in front of JSON files.
std::string_view BytesAsText(const std::vector<uint8_t>& bytes);

}  // namespace engine
