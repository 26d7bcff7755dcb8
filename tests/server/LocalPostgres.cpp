/*
 * Sets up a throwaway PostgreSQL cluster for the tests by running the installed initdb and pg_ctl
 * as child processes. Shared starts it once and Start does the work: it finds the programs, makes
 * a folder, initialises the cluster there and tries ports until the server is up. Run carries out
 * each command and gathers its output in setup.log, whose end becomes the failure text. Stop and
 * Restart act on the same folder and port, so URLs from NewDatabase stay valid across them.
 */
#include "tests/server/LocalPostgres.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <glob.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

namespace kvtest {
namespace fs = std::filesystem;

namespace {

constexpr const char* kUser = "kickvane";

// Binding to port 0 makes the kernel pick a free port, which getsockname then reads back. The port
// is released again before returning, so another process can take it first; Start therefore tries
// several times. Returns 0 when no port could be had.
int FreeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

// The newest installed server's programs: /usr/lib/postgresql/<major>/bin.
fs::path ServerBinDir() {
    glob_t found{};
    std::vector<fs::path> dirs;
    if (::glob("/usr/lib/postgresql/*/bin/pg_ctl", 0, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) dirs.push_back(fs::path(found.gl_pathv[i]).parent_path());
    }
    ::globfree(&found);
    // Compares the major versions as numbers, since as text "9" would sort after "16".
    std::sort(dirs.begin(), dirs.end(), [](const fs::path& a, const fs::path& b) {
        return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
    });
    return dirs.empty() ? fs::path() : dirs.back();
}

// Runs a program to its end (as "nobody" when we are root), its output appended to log.
int Run(std::vector<std::string> args, const fs::path& log) {
    // args is a copy, so the caller's list is unchanged. execv does not search PATH, hence full
    // paths for the programs.
    if (::geteuid() == 0) args.insert(args.begin(), {"/usr/sbin/runuser", "-u", "nobody", "--"});
    pid_t pid = ::fork();
    if (pid == 0) {
        // Opened before runuser changes the user, so under root the log is still opened as root.
        int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, 0);
        // Any server this starts must not keep the test's pipes open.
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        // execv needs a null-terminated array of pointers. They point into args, which must stay
        // unchanged until the call.
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Follows the shell's convention: a program killed by signal 9 gives 137, and 127 means execv
    // itself failed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The last 1500 bytes at most, where the reason for a failure usually stands; empty when the file
// cannot be read.
std::string Tail(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    return all.size() > 1500 ? all.substr(all.size() - 1500) : all;
}

std::string g_failure;

}  // namespace

LocalPostgres* LocalPostgres::Shared() {
    // The initialiser runs once, even with several threads calling. A failed start is remembered
    // as nullptr and not tried again, and a server that did start is stopped when the static is
    // destroyed at normal process exit.
    static std::unique_ptr<LocalPostgres> shared = [] {
        std::unique_ptr<LocalPostgres> server(new LocalPostgres());
        if (!server->Start(g_failure)) server.reset();
        return server;
    }();
    return shared.get();
}

const std::string& LocalPostgres::StartFailure() { return g_failure; }

// The folder must belong to nobody before initdb runs, because under root Run starts initdb and
// pg_ctl as that user.
bool LocalPostgres::Start(std::string& failure) {
    _bin = ServerBinDir();
    if (_bin.empty()) {
        failure = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/pg_ctl; scripts/deps.sh installs it)";
        return false;
    }
    _dir = fs::temp_directory_path() / ("kv-postgres-" + std::to_string(std::random_device{}()) + "-" +
                                        std::to_string(::getpid()));
    fs::create_directories(_dir);
    if (::geteuid() == 0) {
        passwd* nobody = ::getpwnam("nobody");
        if (!nobody || ::chown(_dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            failure = "cannot hand a folder to the user nobody, whom PostgreSQL runs as under root";
            return false;
        }
    }
    ::chmod(_dir.c_str(), 0700);
    const fs::path log = _dir / "setup.log";
    // Trust authentication is what lets the URLs from NewDatabase carry no password.
    if (Run({(_bin / "initdb").string(), "-D", (_dir / "data").string(), "-U", kUser, "--auth=trust", "-E", "UTF8",
             "--no-sync", "--no-instructions"},
            log) != 0) {
        failure = "initdb failed: " + Tail(log);
        return false;
    }
    // Each attempt takes a new port, in case the last one was taken in the meantime.
    for (int attempt = 0; attempt < 5 && !_running; ++attempt) {
        _port = FreeLoopbackPort();
        _running = Restart();
    }
    if (!_running) {
        failure = "pg_ctl start failed: " + Tail(log) + Tail(_dir / "server.log");
        return false;
    }
    return true;
}

bool LocalPostgres::Restart() {
    // pg_ctl takes all server options as one argument after -o. The -k option puts the Unix socket
    // in the test's own folder, so the system's socket directory need not be writable. Turning
    // fsync off trades durability in a machine crash for speed.
    const std::string options = "-c listen_addresses=127.0.0.1 -p " + std::to_string(_port) +
                                " -k " + _dir.string() + " -c fsync=off -c max_connections=400"
                                " -c shared_buffers=64MB";
    _running = Run({(_bin / "pg_ctl").string(), "-D", (_dir / "data").string(), "-l", (_dir / "server.log").string(),
                    "-w", "-t", "30", "-o", options, "start"},
                   _dir / "setup.log") == 0;
    return _running;
}

bool LocalPostgres::Stop() {
    if (!_running) return true;
    // Immediate mode ends the server without a clean shutdown, so the next start recovers from its
    // write-ahead log. If pg_ctl fails, _running stays true and a later Stop tries again.
    _running = Run({(_bin / "pg_ctl").string(), "-D", (_dir / "data").string(), "-m", "immediate", "-w", "stop"},
                   _dir / "setup.log") != 0;
    return !_running;
}

LocalPostgres::~LocalPostgres() {
    Stop();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor. If Start
    // gave up before choosing a folder, _dir is empty and nothing is removed.
    fs::remove_all(_dir, ec);
}

std::string LocalPostgres::NewDatabase() {
    const std::string base = "postgresql://" + std::string(kUser) + "@127.0.0.1:" + std::to_string(_port) + "/";
    const std::string name = "test" + std::to_string(++_databases);
    // CREATE DATABASE has to be sent from an existing database, so this connects to "postgres",
    // which initdb makes. The counter gives test1, test2 and so on, so names do not repeat on this
    // server.
    PGconn* admin = PQconnectdb((base + "postgres").c_str());
    if (PQstatus(admin) == CONNECTION_OK) PQclear(PQexec(admin, ("CREATE DATABASE " + name).c_str()));
    PQfinish(admin);
    return base + name;
}

}  // namespace kvtest
