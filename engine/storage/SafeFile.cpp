/*
 * Reads a file whole within a size limit, and moves a bad file to a free name without replacing
 * another. ReadWholeFile hands over content only after reaching the end of the file. SetFileAside
 * builds names from UtcStamp and tries them through MoveIfFree, which leaves in errno whether a
 * name was taken.
 */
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

// Reads errno, so it has to run before another call, such as close, can change it.
std::string Failure(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Renames only when to is free. Some file systems refuse the no-replace flag; a hard link does the
// same check there.
bool MoveIfFree(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef __EMSCRIPTEN__
    // A page has one thread and the tab lock keeps other pages of the game out, so nothing can take
    // the name between this check and the rename.
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // link fails with EEXIST when the name is taken, just as the rename does, so SetFileAside can
    // treat both ways alike. Until the unlink, both names lead to the file.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
#endif
}

}  // namespace

ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error,
                         size_t maxBytes) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; the check for a
    // regular file then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = Failure("cannot open", path);
        return ReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "cannot read " + path.string() + ": it is a directory"
                                      : "cannot read " + path.string() + ": not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        error = path.string() + " holds " + std::to_string(info.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " it may have";
        ::close(fd);
        return ReadResult::TooLarge;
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
        if (content.size() > maxBytes) {
            // It grew while we read.
            error = path.string() + " holds more than the " + std::to_string(maxBytes) + " bytes it may have";
            ::close(fd);
            return ReadResult::TooLarge;
        }
    }
    ::close(fd);
    // Assigned only here, so a read that fails midway leaves the caller's string as it was.
    bytes = std::move(content);
    return ReadResult::Read;
}

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path, std::string& error) {
    std::filesystem::path base = path;
    base += ".corrupt-" + UtcStamp();
    // The names tried are base, base-2, base-3 and so on up to base-1000. Only EEXIST moves on to
    // the next, since another name would not cure a different error.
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
    // Fixed-width fields, largest unit first, make the names sort by time; the 16 characters fit
    // well within text.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace engine
