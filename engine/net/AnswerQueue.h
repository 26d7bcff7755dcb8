#pragma once
#include <cstddef>
#include <deque>

#include "engine/net/HttpTransport.h"

namespace engine {

// The answers a transport has finished but not yet handed to their callbacks, in the order they
// finished. Both HTTP clients (libcurl's and the browser's) keep theirs here. Main thread only.
class AnswerQueue {
public:
    void Push(HttpRequestId id, HttpTransport::Callback done, HttpResponse response);
    // An answer still waiting here that the caller no longer wants becomes response; false when
    // none with that id waits.
    bool Replace(HttpRequestId id, HttpResponse response);
    // Hands over the answers waiting now, oldest first, and answers how many. Those a callback
    // queues meanwhile wait for the next call, so a callback that keeps re-posting a refused
    // request cannot hold a frame forever; a callback that delivers again gets 0, since later
    // answers would otherwise run before earlier ones.
    int Deliver();
    bool Delivering() const { return _delivering; }
    size_t Size() const { return _finished.size(); }

private:
    struct Finished {
        HttpRequestId id;
        HttpTransport::Callback done;
        HttpResponse response;
    };
    std::deque<Finished> _finished;
    bool _delivering = false;
};

}  // namespace engine
