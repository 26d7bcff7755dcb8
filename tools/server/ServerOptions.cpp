#include "tools/server/ServerOptions.h"

#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cmath>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SettingsError.h"
#include "tools/server/PostgresStore.h"

namespace kickvane::server {
namespace {

constexpr const char* kVersion = "kickvane-server 0.1.0";

// The whole value must be consumed, so "10s" fails because parsing stops at the "s", and an empty
// value fails with an error code. from_chars also reads "nan" and "inf"; the finite check is
// needed because a NaN compares false with both bounds and would pass the range test.
double ParseNumber(const std::string& flag, const std::string& value, double min, double max) {
    double number = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(number) || number < min ||
        number > max) {
        throw UsageError(flag + " needs a number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", not \"" + value + "\"");
    }
    return number;
}

// Same rules as ParseNumber, for integers: "1.5" fails because parsing stops at the point. The
// narrowing to int loses nothing as long as callers keep max within int; the largest one used here
// is 67108864, for --max-body.
int ParseWhole(const std::string& flag, const std::string& value, long min, long max) {
    long number = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || end != value.data() + value.size() || number < min || number > max) {
        throw UsageError(flag + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", not \"" + value + "\"");
    }
    return static_cast<int>(number);
}

// The lengths are those of AES keys written as two digits per byte: 32, 48 and 64 digits give 16,
// 24 and 32 bytes. The loop takes unsigned char because isxdigit is undefined for negative values.
bool IsServerKey(const std::string& key) {
    if (key.size() != 32 && key.size() != 48 && key.size() != 64) return false;
    for (unsigned char c : key) {
        if (!std::isxdigit(c)) return false;
    }
    return true;
}

// An absent and an empty value fail alike, and the message carries the key's name without its
// value.
std::string Required(const engine::Settings& settings, const std::string& source, const char* key) {
    std::string value = settings.GetString(key);
    if (value.empty()) throw ConfigError("The settings file " + source + " has no value for " + key);
    return value;
}

void ReadSettings(ServerOptions& options) {
    engine::Settings settings;
    try {
        settings = engine::Settings::Load(options.settingsFile);
    } catch (const engine::SettingsError& error) {
        // Rethrown as ConfigError so that RunServer reports it with exit code 1 and without the
        // usage text.
        throw ConfigError(error.what());
    }
    const std::string source = settings.Source().empty() ? "(none)" : settings.Source().string();
    options.http.gameUsername = Required(settings, source, "server.gameUsername");
    options.http.gamePassword = Required(settings, source, "server.gamePassword");
    options.http.contentUsername = Required(settings, source, "server.contentUsername");
    options.http.contentPassword = Required(settings, source, "server.contentPassword");
    options.api.serverKey = settings.GetString("server.serverKey");
    if (!IsServerKey(options.api.serverKey)) {
        throw ConfigError("The settings file " + source +
                          " needs server.serverKey of 32, 48 or 64 hexadecimal digits");
    }
    options.api.gameId = settings.GetString("server.gameId");
    options.api.appId = settings.GetString("server.appId");
    options.api.idTokenKey = Required(settings, source, "gamesService.idTokenKey");
}

}  // namespace

void PrintUsage(std::ostream& out) {
    out << "Usage: kickvane-server [options]\n"
           "Serves the game server (POST /api/v2/request) and the content server (POST /api/v1/request).\n"
           "  --settings FILE        the game's settings file (server.*, gamesService.idTokenKey)\n"
           "  --bind ADDRESS         address to listen on (default 127.0.0.1)\n"
           "  --port N               port (default 8080; 0 picks a free one)\n"
           "  --db FILE|URL          SQLite database file (default kickvane-server.sqlite), or a\n"
           "                         postgresql:// URL\n"
           "  --db-url URL           PostgreSQL database, as postgresql://user:password@host:port/name\n"
           "  --db-connections N     database connections (PostgreSQL) or read connections (SQLite);\n"
           "                         default: the --threads count\n"
           "  --policy-file FILE     the privacy policy text (default: the one in the source tree)\n"
           "  --token-lifetime S     seconds a session token is valid (default 3600)\n"
           "  --grace S              seconds a renewed token can be renewed again (default 10)\n"
           "  --max-body BYTES       largest request body (default 65536)\n"
           "  --threads N            workers that run requests (default 64)\n"
           "  --io-threads N         threads that read and write connections (default half the cores, 2 to 8)\n"
           "  --queue N              requests waiting for a worker; past it 503 (default 256)\n"
           "  --request-timeout S    seconds for a whole request to arrive (default 10)\n"
           "  --idle-timeout S       seconds an idle keep-alive connection stays open (default 5)\n"
           "  --max-header-bytes N   largest request line and header block; past it 431 (default 16384)\n"
           "  --max-header-lines N   most header lines of a request; past it 431 (default 100)\n"
           "  --max-connections N    open connections in all (default 10000)\n"
           "  --max-per-address N    open connections of one client address (default 256)\n"
           "  --cors-origin ORIGIN   a browser origin allowed to call the server (repeatable)\n"
           "  --reuse-port           share the port with other server processes (SO_REUSEPORT)\n"
           "  --tls-cert FILE        PEM certificate; with --tls-key serves HTTPS\n"
           "  --tls-key FILE         PEM private key\n"
           "  --help, --version\n";
}

ServerOptions ParseServerOptions(const std::vector<std::string>& args) {
    ServerOptions options;
    options.api.policyFile = KV_SERVER_POLICY_FILE;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool inlineValue = false;
        if (size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        if (flag == "--help" || flag == "--version" || flag == "--reuse-port") {
            if (inlineValue) throw UsageError(flag + " takes no value");
            (flag == "--help" ? options.help : flag == "--version" ? options.version : options.http.reusePort) = true;
            continue;
        }
        auto next = [&]() -> const std::string& {
            if (!inlineValue) {
                if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
                value = args[++i];
            }
            return value;
        };
        if (flag == "--settings") {
            options.settingsFile = next();
        } else if (flag == "--bind") {
            options.http.bind = next();
            if (options.http.bind.empty()) throw UsageError("--bind needs an address");
        } else if (flag == "--port") {
            options.http.port = ParseWhole(flag, next(), 0, 65535);
        } else if (flag == "--db") {
            options.dbPath = next();
            if (options.dbPath.empty()) throw UsageError("--db needs a file name");
        } else if (flag == "--db-url") {
            options.dbPath = next();
            if (!IsPostgresLocation(options.dbPath)) {
                throw UsageError("--db-url needs a postgresql:// or postgres:// URL");
            }
        } else if (flag == "--db-connections") {
            options.dbConnections = ParseWhole(flag, next(), 1, 1024);
        } else if (flag == "--policy-file") {
            options.api.policyFile = next();
        } else if (flag == "--token-lifetime") {
            options.api.tokenLifetimeSeconds = ParseNumber(flag, next(), 0.001, 365.0 * 24 * 3600);
        } else if (flag == "--grace") {
            options.api.graceSeconds = ParseNumber(flag, next(), 0, 3600);
        } else if (flag == "--max-body") {
            options.http.maxBody = static_cast<size_t>(ParseWhole(flag, next(), 256, 64L * 1024 * 1024));
        } else if (flag == "--threads") {
            options.http.threads = ParseWhole(flag, next(), 1, 1024);
        } else if (flag == "--io-threads") {
            options.http.ioThreads = ParseWhole(flag, next(), 1, 64);
        } else if (flag == "--queue") {
            options.http.queueLimit = ParseWhole(flag, next(), 1, 1000000);
        } else if (flag == "--request-timeout") {
            options.http.requestSeconds = ParseNumber(flag, next(), 0.05, 600);
        } else if (flag == "--idle-timeout") {
            options.http.idleSeconds = ParseNumber(flag, next(), 0.05, 3600);
        } else if (flag == "--max-header-bytes") {
            options.http.maxHeaderBytes = static_cast<size_t>(ParseWhole(flag, next(), 1024, 1024 * 1024));
        } else if (flag == "--max-header-lines") {
            options.http.maxHeaderLines = ParseWhole(flag, next(), 8, 10000);
        } else if (flag == "--max-connections") {
            options.http.maxConnections = ParseWhole(flag, next(), 1, 1000000);
        } else if (flag == "--max-per-address") {
            options.http.maxPerAddress = ParseWhole(flag, next(), 1, 1000000);
        } else if (flag == "--cors-origin") {
            const std::string& origin = next();
            // An origin is a scheme and a host with its port, as a browser sends it: no path, no "*".
            if (origin.rfind("http://", 0) != 0 && origin.rfind("https://", 0) != 0) {
                throw UsageError("--cors-origin needs an origin such as https://play.example.com, not \"" + origin +
                                 "\"");
            }
            if (origin.find('/', origin.find("://") + 3) != std::string::npos || origin.find('*') != std::string::npos) {
                throw UsageError("--cors-origin takes an origin without a path or a wildcard, not \"" + origin + "\"");
            }
            options.http.corsOrigins.push_back(origin);
        } else if (flag == "--tls-cert") {
            options.http.tlsCert = next();
        } else if (flag == "--tls-key") {
            options.http.tlsKey = next();
        } else {
            throw UsageError("Unknown option " + flag);
        }
    }
    if (options.help || options.version) return options;
    if (options.http.tlsCert.empty() != options.http.tlsKey.empty()) {
        throw UsageError("--tls-cert and --tls-key go together");
    }
    ReadSettings(options);
    return options;
}

int RunServer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ServerOptions options;
    try {
        options = ParseServerOptions(args);
    } catch (const UsageError& error) {
        err << "kickvane-server: " << error.what() << "\n";
        PrintUsage(err);
        return 2;
    } catch (const ConfigError& error) {
        err << "kickvane-server: " << error.what() << "\n";
        return 1;
    }
    if (options.help) {
        PrintUsage(out);
        return 0;
    }
    if (options.version) {
        out << kVersion << "\n";
        return 0;
    }

    // SIGTERM and SIGINT are taken by one thread that stops the listener; every other thread,
    // including the listener's workers started below, inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that goes away mid-answer must not end the process.
    signal(SIGPIPE, SIG_IGN);

    try {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options.api.policyFile, ec)) {
            throw ConfigError("Cannot read the privacy policy file " + options.api.policyFile.string());
        }
        StoreOptions storeOptions;
        storeOptions.location = options.dbPath;
        storeOptions.connections = options.dbConnections > 0 ? options.dbConnections : options.http.threads;
        std::unique_ptr<ProfileStore> store = OpenStore(storeOptions);
        RequestApi api(*store, options.api);
        HttpFront front(api, options.http, [](std::string_view line) { engine::Log::Info(line); });
        int port = front.Bind();
        const bool tls = !options.http.tlsCert.empty();

        std::thread stopper([&front, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            front.Stop();
        });
        out << "Listening on " << (tls ? "https://" : "http://") << options.http.bind << ":" << port << std::endl;
        char summary[160];
        std::snprintf(summary, sizeof summary,
                      "Serving the game and the content requests; tokens last %g s, renewal grace %g s, bodies up to "
                      "%zu bytes",
                      options.api.tokenLifetimeSeconds, options.api.graceSeconds, options.http.maxBody);
        engine::Log::Info(summary);
        engine::Log::Info(IsPostgresLocation(storeOptions.location)
                              ? "Store: PostgreSQL " + WithoutPassword(storeOptions.location) + ", " +
                                    std::to_string(storeOptions.connections) + " connections, schema version " +
                                    std::to_string(store->SchemaVersion())
                              : "Store: SQLite " + storeOptions.location + ", " +
                                    std::to_string(storeOptions.connections) + " read connections, schema version " +
                                    std::to_string(store->SchemaVersion()));
        const std::string& bind = options.http.bind;
        if (!tls && bind.rfind("127.", 0) != 0 && bind != "::1" && bind != "localhost") {
            // The game itself refuses plain http to anything but loopback.
            engine::Log::Warning("Plain HTTP beyond loopback: credentials would travel in clear, and the game only "
                                 "uses http:// for loopback hosts; give --tls-cert and --tls-key");
        }
        bool ok = front.Run();
        // Wakes the stopper when the listener ended by itself.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        if (!ok) {
            err << "kickvane-server: the listener failed\n";
            return 1;
        }
        engine::Log::Info("Stopped");
        return 0;
    } catch (const std::exception& error) {
        err << "kickvane-server: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace kickvane::server
