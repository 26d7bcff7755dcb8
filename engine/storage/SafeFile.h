#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileWriter.h"

// File operations for the preference store that never leave a torn file and never replace a file
// they were not asked to replace. Each reports failure through error, with the path and the reason.
namespace engine {

enum class ReadResult { Read, Missing, Failed, TooLarge };

// Reads a regular file whole. Failed: it could not be opened or read, or is not a regular file;
// TooLarge: it holds more than maxBytes, and nothing was read.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error,
                         size_t maxBytes = SIZE_MAX);

// Moves path to "<path>.corrupt-<UTC time>", adding "-2", "-3", ... when that name is taken, and
// returns the new name. An existing file is never replaced.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path, std::string& error);

// The current time as "20261222T184500Z", for names of set-aside files.
std::string UtcStamp();

}  // namespace engine
