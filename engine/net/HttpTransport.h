#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

using HttpRequestId = std::uint64_t;

// What the game sends HTTP through: the libcurl client on a device, the scripted twin in tests.
// Both keep the same promises: Post never runs the callback itself; Poll, called once per frame on
// the main thread, runs the callbacks of finished requests there; every posted request gets
// exactly one callback unless the transport is destroyed first.
class HttpTransport {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~HttpTransport() = default;

    virtual HttpRequestId Post(HttpRequest request, Callback done) = 0;
    // Its callback then runs on the next Poll with Cancelled. False when the id is unknown or its
    // callback has already run.
    virtual bool Cancel(HttpRequestId id) = 0;
    // Runs the callbacks of finished requests; returns how many ran. A callback that throws ends
    // this poll and the rest wait for the next one.
    virtual int Poll() = 0;
    // Requests whose callback has not run yet.
    virtual size_t Pending() const = 0;
};

}  // namespace engine
