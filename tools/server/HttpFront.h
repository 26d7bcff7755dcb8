#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/server/RequestApi.h"

namespace kickvane::server {

struct HttpOptions {
    std::string bind = "127.0.0.1";  // loopback unless told otherwise
    int port = 8080;                 // 0: any free port (Bind reports which)
    size_t maxBody = 64 * 1024;      // bytes of a body however it is sent; a larger one is refused with 413
    int threads = 64;                // workers that run requests; connections wait for them without holding one
    std::string tlsCert, tlsKey;     // PEM files; both set means HTTPS
    // Basic credentials of each path.
    std::string gameUsername, gamePassword;
    std::string contentUsername, contentPassword;

    // What a client may ask of the connection side. Every limit is held by the front without a
    // worker, so no number of slow or idle clients can keep a request from one.
    double requestSeconds = 10;       // from a request's first byte (or the TLS greeting) to its last
    double idleSeconds = 5;           // a keep-alive connection with no request in progress is closed after this
    size_t maxHeaderBytes = 16 * 1024;  // the request line and header block; more is refused with 431
    int maxHeaderLines = 100;         // header lines of one request; more is refused with 431
    int maxConnections = 10000;       // open connections in all; more are closed as they come
    int maxPerAddress = 256;          // open connections of one client address
    int queueLimit = 256;             // requests waiting for a worker; past it the answer is 503 at once
    int ioThreads = 0;                // threads that read and write connections; 0: half the cores, 2 to 8
    bool reusePort = false;           // SO_REUSEPORT: several processes share the port, the kernel spreads connections
    std::vector<std::string> corsOrigins;  // browser origins given CORS headers, exactly as the Origin header names them
};

// A failure to set the server up: a certificate or key that does not load, an address that cannot
// be bound.
class HttpError : public std::runtime_error {
public:
    explicit HttpError(const std::string& what) : std::runtime_error(what) {}
};

// The HTTP side of the reference server: the two paths "/api/v2/request" and "/api/v1/request",
// each behind its own Basic credentials, with one log line per request. Connections are read and
// written by a few event-driven threads; a request that has fully arrived goes to a bounded queue
// of a pool of workers, which run the request handler.
class HttpFront {
public:
    using LogLine = std::function<void(std::string_view)>;

    HttpFront(RequestApi& api, HttpOptions options, LogLine log);
    ~HttpFront();

    // Binds the listening socket and answers the port. Throws HttpError.
    int Bind();
    // Serves until Stop; false when the server failed.
    bool Run();
    // May be called from any thread, also before Run has started. Returns when Run has ended,
    // within about a second whatever the clients do.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace kickvane::server
