/*
 * Keeps finished answers in a first-in, first-out queue and runs their callbacks when asked; until
 * Deliver takes an answer out, Replace can still change it.
 */
#include "engine/net/AnswerQueue.h"

#include <utility>

namespace engine {

void AnswerQueue::Push(HttpRequestId id, HttpTransport::Callback done, HttpResponse response) {
    _finished.push_back({id, std::move(done), std::move(response)});
}

bool AnswerQueue::Replace(HttpRequestId id, HttpResponse response) {
    for (Finished& entry : _finished) {
        if (entry.id == id) {
            entry.response = std::move(response);
            return true;
        }
    }
    return false;
}

int AnswerQueue::Deliver() {
    if (_delivering) return 0;
    _delivering = true;
    // Clears the flag on a throw as well; left set, it would make every later Deliver return 0.
    struct DeliveringFlag {
        bool& flag;
        ~DeliveringFlag() { flag = false; }
    } reset{_delivering};

    size_t ready = _finished.size();
    int ran = 0;
    for (size_t i = 0; i < ready && !_finished.empty(); ++i) {
        // Taken out before its callback runs, so the callback may push or replace entries, and one
        // that throws is not run again.
        Finished entry = std::move(_finished.front());
        _finished.pop_front();
        ++ran;
        if (entry.done) entry.done(entry.response);
    }
    return ran;
}

}  // namespace engine
