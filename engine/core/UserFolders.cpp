/*
 * Finds per-user folders from the environment first and the password database second, passing an
 * empty path along when a source has no usable answer.
 */
#include "engine/core/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {
namespace {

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
    // The entry's strings point into buffer, so the folder is copied into the returned path before
    // buffer is freed.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    if (!found->pw_dir || found->pw_dir[0] != '/') return {};
    return found->pw_dir;
}

}  // namespace

std::filesystem::path HomeDirectory() {
    std::filesystem::path home = AbsoluteFromEnv("HOME");
    return home.empty() ? HomeFromPasswordFile() : home;
}

std::filesystem::path UserBaseFolder(const char* variable, std::string_view underHome) {
    std::filesystem::path base = AbsoluteFromEnv(variable);
    if (!base.empty()) return base;
    std::filesystem::path home = HomeDirectory();
    // With no variable set and home /home/user, ".local/share" gives /home/user/.local/share.
    // underHome must be relative, since an absolute path would replace home.
    return home.empty() ? std::filesystem::path{} : home / underHome;
}

}  // namespace engine
