#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpTransport.h"

namespace engine {

struct HttpClientOptions {
    // A PEM file of certificate authorities trusted in addition to the system's; empty for none.
    // Peers are always verified: this only widens whom we trust, for test and staging servers.
    std::string extraCaFile;
};

// Sends POST requests without blocking the frame loop. Poll, called once per frame on the main
// thread, moves the transfers on and runs the callbacks of finished ones right there, so answers
// are always handled on the thread that polls. Every posted request gets exactly one callback,
// unless the client is destroyed first. Not thread-safe: use one client from one thread.
class HttpClient : public HttpTransport {
public:

    // Throws std::runtime_error when the transfer library cannot start or the extra CA file
    // cannot be read.
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request. A request that cannot be sent as given (no http or https URL, a header
    // with a line break, a time-out not above 0) is answered with NetworkError on the next Poll.
    HttpRequestId Post(HttpRequest request, Callback done) override;

    // Stops the transfer; its callback then runs on the next Poll with Cancelled. False when the
    // id is unknown or its callback has already run.
    bool Cancel(HttpRequestId id) override;

    // Moves every transfer on without waiting and runs the callbacks of the finished ones, in
    // the order they finished. Returns how many callbacks ran. A callback may post or cancel; one
    // that throws ends this poll and the rest wait for the next one.
    int Poll() override;

    // Requests whose callback has not run yet.
    size_t Pending() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
