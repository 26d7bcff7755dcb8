#include "engine/storage/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

std::string Failure(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool WriteAndSync(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    // A stale temporary from an earlier crash is ours to drop; O_EXCL then keeps us from writing
    // through anything that appears in its place.
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = Failure("cannot create", path);
        return false;
    }
    const char* failed = nullptr;
    if (!WriteAll(fd, bytes)) {
        failed = "cannot write";
    } else if (::fsync(fd) != 0) {
        failed = "cannot flush";
    }
    if (failed) error = Failure(failed, path);
    if (::close(fd) != 0 && !failed) {
        failed = "cannot close";
        error = Failure(failed, path);
    }
    return !failed;
}

bool SyncDirectory(const std::filesystem::path& dir, std::string& error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Failure("cannot open directory", dir);
        return false;
    }
    bool synced = ::fsync(fd) == 0;
    if (!synced) error = Failure("cannot flush directory", dir);
    ::close(fd);
    return synced;
}

// Renames only when to is free. Some file systems refuse the no-replace flag; a hard link does the
// same check there.
bool MoveIfFree(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
}

}  // namespace

ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = Failure("cannot open", path);
        return ReadResult::Failed;
    }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = Failure("cannot read", path);
            ::close(fd);
            return ReadResult::Failed;
        }
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    bytes = std::move(content);
    return ReadResult::Read;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    if (!WriteAndSync(temporary, bytes, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Failure("cannot rename over", path);
        ::unlink(temporary.c_str());
        return false;
    }
    // Without this the rename itself may not survive a power cut.
    std::filesystem::path dir = path.parent_path();
    return SyncDirectory(dir.empty() ? "." : dir, error);
}

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path, std::string& error) {
    std::filesystem::path base = path;
    base += ".corrupt-" + UtcStamp();
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path aside = base;
        if (n > 1) aside += "-" + std::to_string(n);
        if (MoveIfFree(path, aside)) return aside;
        if (errno != EEXIST) {
            error = Failure("cannot move aside", path);
            return std::nullopt;
        }
    }
    error = "cannot move aside " + path.string() + ": too many set-aside files with the same time";
    return std::nullopt;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace engine
