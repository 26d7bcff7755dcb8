#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

using PrefEntries = std::map<std::string, std::string, std::less<>>;

// The preference file: a header line, the entry count, each entry as its key and value lengths
// followed by the raw bytes, and a CRC-32 of everything before it. Lengths make any text safe as a
// key or value; the checksum tells a torn or damaged file from a whole one.
std::string EncodePrefFile(const PrefEntries& entries);

// False with the reason when bytes are not one whole preference file; entries is then untouched.
bool DecodePrefFile(std::string_view bytes, PrefEntries& entries, std::string& error);

}  // namespace engine
