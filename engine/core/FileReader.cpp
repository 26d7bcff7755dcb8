#include "engine/core/FileReader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// Until a writer opens it, a pipe opened without blocking shows neither data nor a hang-up, so
// waiting for it to become readable is waiting for a writer.
bool WaitForWriter(int fd, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd watch{fd, POLLIN, 0};
        int ready = ::poll(&watch, 1, static_cast<int>(left));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace

FileReadResult ReadFileUpTo(const std::filesystem::path& path, size_t maxBytes, std::string& text, std::string& error,
                            double pipeWaitSeconds) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return FileReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) && !WaitForWriter(fd, pipeWaitSeconds)) {
        ::close(fd);
        char wait[32];
        std::snprintf(wait, sizeof wait, "%g", pipeWaitSeconds);
        error = std::string("it is a pipe that nothing wrote to within ") + wait + " s";
        return FileReadResult::Failed;
    }
    // From here a writer is there (or it is an ordinary file): plain blocking reads.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string content;
    char buffer[64 * 1024];
    while (content.size() <= maxBytes) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return FileReadResult::Failed;
        }
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (content.size() > maxBytes) return FileReadResult::TooLarge;
    text = std::move(content);
    return FileReadResult::Read;
}

}  // namespace engine
