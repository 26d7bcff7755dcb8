/*
 * Settles on the data folder once, when the object is made, and creates it only when a caller
 * first needs it. The constructor stores what Resolve picks, Ensure makes that path on disk, and
 * FilePath goes through Ensure before handing out a name inside. After one success Ensure answers
 * from a flag and does not look at the disk again.
 */
#include "engine/storage/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"

namespace engine {
namespace {

bool IsDirectory(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Walks the path from its root down, so for /a/b it tries /, /a and /a/b in turn; parts that
// already exist are passed over.
bool MakeDirectories(const std::filesystem::path& dir, std::string& error) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        // The browser's file system answers EINVAL rather than EEXIST for its root.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST && !IsDirectory(partial)) {
            error = partial.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    // mkdir reports EEXIST for a plain file too, so the end of the path is checked by itself.
    if (!IsDirectory(dir)) {
        error = dir.string() + ": exists and is not a directory";
        return false;
    }
    return true;
}

}  // namespace

DataDir::DataDir(const std::filesystem::path& overrideDir) : _path(Resolve(overrideDir)) {}

std::filesystem::path DataDir::Resolve(const std::filesystem::path& overrideDir) {
    if (!overrideDir.empty()) return std::filesystem::absolute(overrideDir).lexically_normal();
    std::filesystem::path dataHome = UserBaseFolder("XDG_DATA_HOME", ".local/share");
    return dataHome.empty() ? std::filesystem::path{} : dataHome / AppFolder;
}

bool DataDir::Ensure() {
    if (_ready) return true;
    if (_path.empty()) {
        Log::Error("No data directory: give --data-dir, or set XDG_DATA_HOME or HOME");
        return false;
    }
    std::string error;
    if (!MakeDirectories(_path, error)) {
        Log::Error("Cannot create the data directory " + error);
        return false;
    }
    _ready = true;
    return true;
}

std::filesystem::path DataDir::FilePath(std::string_view name) {
    if (!Ensure()) return {};
    return _path / name;
}

}  // namespace engine
