#pragma once
#include <filesystem>
#include <string>

namespace kvtest {

// A PostgreSQL server of the test's own: Debian's initdb into a temporary folder and pg_ctl on a
// free loopback port, as the user "nobody" when the test runs as root (PostgreSQL refuses root),
// stopped and removed when this ends. One per test process, started on first use.
class LocalPostgres {
public:
    // The server of this process, started on first call; nullptr when it cannot start, with the
    // reason in StartFailure().
    static LocalPostgres* Shared();
    static const std::string& StartFailure();

    ~LocalPostgres();

    // A new, empty database on this server: its postgresql:// URL.
    std::string NewDatabase();
    int Port() const { return _port; }
    std::filesystem::path DataDir() const { return _dir / "data"; }

    // pg_ctl start/stop of the same cluster (data kept), for tests of a database that goes away.
    bool Stop();
    bool Restart();

private:
    LocalPostgres() = default;
    bool Start(std::string& failure);

    std::filesystem::path _dir;
    std::filesystem::path _bin;
    int _port = 0;
    int _databases = 0;
    bool _running = false;
};

}  // namespace kvtest
