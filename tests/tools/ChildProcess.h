#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Runs the built programs as a player's shell would: own environment changes, standard input from
// a file, standard output and error together in a file.
namespace child {

inline const std::string kGame = KV_BINARY_DIR "/app/kickvane";
inline const std::string kSaveTool = KV_BINARY_DIR "/tools/kickvane-save";

struct Options {
    // A value of none removes the variable.
    std::map<std::string, std::optional<std::string>> env;
    std::string stdinFile = "/dev/null";
    std::string outputFile;
    // Bytes any file the program writes may grow to (as on a full disk, a write past it fails);
    // none: no limit.
    std::optional<rlim_t> fileSizeLimit;
};

// Starts the program and returns its process id at once.
inline pid_t Start(const std::string& program, const std::vector<std::string>& args, const Options& options) {
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid > 0) return pid;
    for (const auto& [name, value] : options.env) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    int in = ::open(options.stdinFile.c_str(), O_RDONLY);
    int out = ::open(options.outputFile.empty() ? "/dev/null" : options.outputFile.c_str(),
                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0) ::_exit(126);
    if (options.fileSizeLimit) {
        // A write past the limit then fails with EFBIG instead of ending the program.
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {*options.fileSizeLimit, *options.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

// The exit code, or 128 + the signal that ended it.
inline int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Result {
    int exit = -1;
    std::string output;
};

inline Result Run(const std::string& program, const std::vector<std::string>& args, Options options) {
    if (options.outputFile.empty()) {
        std::string pattern = ::testing::TempDir() + "kv-child-out-XXXXXX";
        int fd = ::mkstemp(pattern.data());
        if (fd < 0) throw std::runtime_error("cannot make an output file");
        ::close(fd);
        options.outputFile = pattern;
    }
    Result result;
    result.exit = Wait(Start(program, args, options));
    result.output = ReadAll(options.outputFile);
    ::unlink(options.outputFile.c_str());
    return result;
}

}  // namespace child
