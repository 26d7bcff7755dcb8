#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class FileReadResult { Read, TooLarge, Failed };

// Reads a file the player named (a settings file, a script) whole, at most maxBytes of it. Never
// waits for ever: a named pipe is read once something writes to it, and one that nothing opens
// for writing within pipeWaitSeconds fails. TooLarge: more than maxBytes came (only one byte
// past the limit is held). Failed: error says why, without the path ("no such file", "it is a
// pipe that nothing writes to").
FileReadResult ReadFileUpTo(const std::filesystem::path& path, size_t maxBytes, std::string& text, std::string& error,
                            double pipeWaitSeconds = 2.0);

}  // namespace engine
