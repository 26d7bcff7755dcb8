#include "engine/core/FileWriter.h"

#include "engine/core/Persist.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace engine {
namespace {

// Reads errno, so call it before any other system call can change it.
std::string Failure(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part: of 10 bytes it may accept 4, and the loop goes on with the
        // other 6. An interrupted call is repeated.
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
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

// Two writers of one path (two processes, or two threads of one) never share a temporary.
std::filesystem::path UniqueTemporary(const std::filesystem::path& path, int attempt) {
    // The process id separates processes, the counter separates threads, and the clock makes a
    // clash with a leftover from a reused process id unlikely.
    static std::atomic<unsigned> counter{0};
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path temporary = path.parent_path() / TemporaryPrefix(path);
    temporary += std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(static_cast<unsigned long long>(ticks) % 1000000007ULL) + "-" +
                 std::to_string(attempt);
    return temporary;
}

bool ReplaceRegularFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = UniqueTemporary(path, attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        // The temporary's name means nothing to the reader; the path asked for does.
        error = Failure("cannot write", path);
        return false;
    }
    const char* failed = nullptr;
    if (!WriteAll(fd, bytes)) {
        failed = "cannot write";
    } else if (::fsync(fd) != 0) {
        failed = "cannot flush";
    }
    if (failed) error = Failure(failed, temporary);
    if (::close(fd) != 0 && !failed) {
        failed = "cannot close";
        error = Failure(failed, temporary);
    }
    if (failed) {
        ::unlink(temporary.c_str());
        return false;
    }
    // What stands at the path may have changed while we wrote; only a regular file or nothing may
    // be replaced.
    struct stat now {};
    if (::lstat(path.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        ::unlink(temporary.c_str());
        error = "not replaced " + path.string() + ": it is no longer a regular file";
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Failure("cannot rename over", path);
        ::unlink(temporary.c_str());
        return false;
    }
    // Without this the rename itself may not survive a power cut.
    std::filesystem::path dir = path.parent_path();
    if (!SyncDirectory(dir.empty() ? "." : dir, error)) return false;
    PersistWrites();
    return true;
}

// through: the path is a link to a device or a pipe (/dev/stdout, /proc/self/fd/N), opened as
// the link's target, which must still be one when it is open.
bool WriteThrough(const std::filesystem::path& path, bool pipe, bool through, std::string_view bytes,
                  std::string& error) {
    // A pipe with no reader would block for ever; opening it without waiting says so at once.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (through ? 0 : O_NOFOLLOW) | (pipe ? O_NONBLOCK : 0));
    if (fd < 0) {
        error = errno == ENXIO ? "cannot write " + path.string() + ": it is a pipe that nothing reads from"
                               : Failure("cannot open", path);
        return false;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !(S_ISCHR(opened.st_mode) || S_ISFIFO(opened.st_mode))) {
        // The link was pointed elsewhere meanwhile; a file behind it is never written in place.
        ::close(fd);
        error = "not written " + path.string() + ": it no longer leads to a device or a pipe";
        return false;
    }
    if (pipe) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bool written = WriteAll(fd, bytes);
    if (!written) error = Failure("cannot write", path);
    if (::close(fd) != 0 && written) {
        error = Failure("cannot close", path);
        written = false;
    }
    return written;
}

// The descriptor a path names by number (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N);
// -1 for any other path.
int NamedDescriptor(const std::filesystem::path& path) {
    const std::string text = path.string();
    if (text == "/dev/stdout") return 1;
    if (text == "/dev/stderr") return 2;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::string head = prefix;
        if (text.rfind(head, 0) != 0 || text.size() == head.size() || text.size() > head.size() + 6) continue;
        int fd = 0;
        for (size_t i = head.size(); i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            fd = fd * 10 + (text[i] - '0');
        }
        return fd;
    }
    return -1;
}

// Writes to a descriptor the program was given, whatever it is open on (a file the shell
// redirected to, a terminal, a pipe): as a program writing to its standard output does.
bool WriteToDescriptor(int fd, const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    if (::fcntl(fd, F_GETFD) < 0) {
        error = "cannot write " + path.string() + ": no such descriptor is open";
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        error = Failure("cannot write", path);
        return false;
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    if (int fd = NamedDescriptor(path); fd >= 0) return WriteToDescriptor(fd, path, bytes, error);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            error = Failure("cannot look at", path);
            return false;
        }
        return ReplaceRegularFile(path, bytes, error);
    }
    if (S_ISREG(info.st_mode)) return ReplaceRegularFile(path, bytes, error);
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))
        return WriteThrough(path, S_ISFIFO(info.st_mode), false, bytes, error);
    struct stat target {};
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &target) == 0 &&
        (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode))) {
        // A link to a device or a pipe is the device to whoever names it, as /dev/stdout is.
        return WriteThrough(path, S_ISFIFO(target.st_mode), true, bytes, error);
    }
    const char* what = S_ISLNK(info.st_mode)   ? "a symbolic link"
                       : S_ISDIR(info.st_mode) ? "a directory"
                                               : "not a regular file";
    error = "not written " + path.string() + ": it is " + what + ", which is never replaced";
    return false;
}

std::string TemporaryPrefix(const std::filesystem::path& path) { return path.filename().string() + ".tmp-"; }

int RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = TemporaryPrefix(path);
    // The fixed name older builds used.
    const std::string old = path.filename().string() + ".tmp";
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "a.json" this keeps "a.json.tmp-12-0-5-0" and "a.json.tmp" but passes over "a.json"
        // itself.
        if (name.rfind(prefix, 0) != 0 && name != old) continue;
        std::error_code kind;
        // is_regular_file follows links, so the second test is what leaves a link to a regular
        // file alone.
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace engine
