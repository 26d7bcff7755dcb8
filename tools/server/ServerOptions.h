#pragma once
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/server/HttpFront.h"
#include "tools/server/RequestApi.h"

namespace kickvane::server {

// A command line that cannot be used: exit code 2 with a short usage.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& what) : std::runtime_error(what) {}
};

// Settings that cannot be used: exit code 1, the message names the key, never its value.
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const std::string& what) : std::runtime_error(what) {}
};

struct ServerOptions {
    ApiConfig api;
    HttpOptions http;
    // A SQLite file, or a postgresql:// URL (also given by --db-url).
    std::string dbPath = "kickvane-server.sqlite";
    int dbConnections = 0;  // 0: as many as the server's threads
    std::string settingsFile;  // as given; empty: the game's own rules find the file
    bool help = false;
    bool version = false;
};

// Reads the flags, then the settings file they name (the same file the game reads). Throws
// UsageError or ConfigError.
ServerOptions ParseServerOptions(const std::vector<std::string>& args);

void PrintUsage(std::ostream& out);

// The whole server: options, store, listener, until SIGTERM or SIGINT. Prints
// "Listening on ADDRESS:PORT" on out once requests are accepted. Exit codes: 0 stopped,
// 1 failed (settings, database, certificate, address), 2 bad command line.
int RunServer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kickvane::server
