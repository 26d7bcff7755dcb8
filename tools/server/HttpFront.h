#pragma once
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>

#include "tools/server/RequestApi.h"

namespace httplib {
class Server;
}

namespace kickvane::server {

struct HttpOptions {
    std::string bind = "127.0.0.1";  // loopback unless told otherwise
    int port = 8080;                 // 0: any free port (Bind reports which)
    size_t maxBody = 64 * 1024;      // bytes; a larger body is refused with 413
    int threads = 64;                // connections served at once; each keep-alive connection holds one
    std::string tlsCert, tlsKey;     // PEM files; both set means HTTPS
    // Basic credentials of each path.
    std::string gameUsername, gamePassword;
    std::string contentUsername, contentPassword;
};

// A failure to set the server up: a certificate or key that does not load, an address that cannot
// be bound.
class HttpError : public std::runtime_error {
public:
    explicit HttpError(const std::string& what) : std::runtime_error(what) {}
};

// The HTTP side of the reference server: the two paths "/api/v2/request" and "/api/v1/request",
// each behind its own Basic credentials, with one log line per request.
class HttpFront {
public:
    using LogLine = std::function<void(std::string_view)>;

    HttpFront(RequestApi& api, HttpOptions options, LogLine log);
    ~HttpFront();

    // Binds the listening socket and answers the port. Throws HttpError.
    int Bind();
    // Serves until Stop; false when the server failed.
    bool Run();
    // May be called from any thread, also before Run has started.
    void Stop();

private:
    struct State;
    void Route();

    RequestApi& _api;
    HttpOptions _options;
    LogLine _log;
    std::unique_ptr<httplib::Server> _server;
    std::unique_ptr<State> _state;
    std::function<void(int)> _widenBacklog;
};

}  // namespace kickvane::server
