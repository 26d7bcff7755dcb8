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

namespace engine {
namespace {

// The XDG rules say a relative value is to be ignored.
std::filesystem::path AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

std::filesystem::path HomeFromPasswordFile() {
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    if (!found->pw_dir || found->pw_dir[0] != '/') return {};
    return found->pw_dir;
}

bool IsDirectory(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeDirectories(const std::filesystem::path& dir, std::string& error) {
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = partial.string() + ": " + std::strerror(errno);
            return false;
        }
    }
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
    std::filesystem::path dataHome = AbsoluteFromEnv("XDG_DATA_HOME");
    if (!dataHome.empty()) return dataHome / AppFolder;
    std::filesystem::path home = AbsoluteFromEnv("HOME");
    if (home.empty()) home = HomeFromPasswordFile();
    if (home.empty()) return {};
    return home / ".local" / "share" / AppFolder;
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
