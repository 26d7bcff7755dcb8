#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// File operations for the preference store that never leave a torn file and never replace a file
// they were not asked to replace. Each reports failure through error, with the path and the reason.
namespace engine {

enum class ReadResult { Read, Missing, Failed };

ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

// Writes a temporary file next to path, flushes it to the device, renames it over path and flushes
// the directory, so a crash at any moment leaves either the old or the new content, whole.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Moves path to "<path>.corrupt-<UTC time>", adding "-2", "-3", ... when that name is taken, and
// returns the new name. An existing file is never replaced.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path, std::string& error);

// The current time as "20261222T184500Z", for names of set-aside files.
std::string UtcStamp();

}  // namespace engine
