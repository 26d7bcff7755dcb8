#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes bytes to path without ever leaving a torn file and without replacing anything that is not
// an ordinary file:
// - a regular file, or nothing yet: a temporary file with a unique name is written next to it,
//   flushed to the device, renamed over path, and the directory is flushed, so a crash at any
//   moment leaves either the old or the new content, whole;
// - a character device or a named pipe (/dev/null, a FIFO with a reader), or a symbolic link to
//   one (/dev/stdout, /dev/fd/N, /proc/self/fd/N on a terminal or a pipe): written through, in
//   place; a pipe nobody reads from is refused instead of waited on;
// - a descriptor named by number (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N): written
//   to that open descriptor, whatever it is open on (a file the shell redirected it to as well);
// - any other symbolic link (to a file, dangling), a directory, a socket or a block device:
//   refused, nothing is touched.
// False, with the path and the reason in error, when nothing or not everything was written.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// The prefix of the temporaries WriteFileAtomically makes for path ("<name>.tmp-"); a folder's
// owner may remove leftovers of a writer that was killed.
std::string TemporaryPrefix(const std::filesystem::path& path);

// Removes leftover temporaries of path (only call while no other writer can be at work on it, for
// example under the store's lock). Answers how many were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& path);

}  // namespace engine
