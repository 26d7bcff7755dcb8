/*
 * Plays the server's side of HTTP in memory. Post logs a request and queues it with its callback;
 * Poll or AnswerNext later takes entries off the front and passes each to Answer, which builds the
 * response and runs the callback. Cancel only marks an entry, so a cancelled request still gets
 * its callback, in its turn.
 */
#include "engine/net/ScriptedHttp.h"

#include <utility>

namespace engine {

ScriptedHttp::ScriptedHttp(Responder responder) : _responder(std::move(responder)) {}

HttpResponse ScriptedHttp::Ok(std::string body, int status) {
    HttpResponse response;
    response.result = HttpResult::Success;
    response.status = status;
    response.body = std::move(body);
    return response;
}

HttpResponse ScriptedHttp::Status(int status, std::string body) {
    HttpResponse response;
    response.result = HttpResult::HttpError;
    response.status = status;
    response.body = std::move(body);
    response.message = "HTTP status " + std::to_string(status);
    return response;
}

HttpResponse ScriptedHttp::NoConnection(std::string message) {
    HttpResponse response;
    response.result = HttpResult::NetworkError;
    response.message = std::move(message);
    return response;
}

HttpRequestId ScriptedHttp::Post(HttpRequest request, Callback done) {
    HttpRequestId id = _nextId++;
    // The log takes a copy first, because the next line moves the request into the queue.
    _requests.push_back(request);
    _waiting.push_back({id, std::move(request), std::move(done)});
    return id;
}

// False for an id that is unknown, already answered or already cancelled. A cancelled entry stays
// in the queue and counts in Pending until it is answered.
bool ScriptedHttp::Cancel(HttpRequestId id) {
    for (Waiting& waiting : _waiting) {
        if (waiting.id == id && !waiting.cancelled) {
            waiting.cancelled = true;
            return true;
        }
    }
    return false;
}

void ScriptedHttp::Answer(Waiting waiting) {
    HttpResponse response;
    if (waiting.cancelled) {
        response.result = HttpResult::Cancelled;
        response.message = "cancelled";
    } else if (_responder) {
        response = _responder(waiting.request);
        // The real client drops such an answer as it arrives; the twin keeps the same rule.
        if (response.body.size() > waiting.request.maxAnswerBytes) {
            response.result = HttpResult::AnswerTooLarge;
            response.message = "the answer is larger than the " + std::to_string(waiting.request.maxAnswerBytes) +
                               " bytes an answer may have";
            response.body.clear();
        }
    } else {
        response = NoConnection("no answer scripted");
    }
    if (waiting.done) waiting.done(response);
}

bool ScriptedHttp::AnswerNext() {
    if (_waiting.empty()) return false;
    // Off the queue before its callback runs, since the callback may post or poll and so change
    // the deque.
    Waiting next = std::move(_waiting.front());
    _waiting.pop_front();
    Answer(std::move(next));
    return true;
}

int ScriptedHttp::Poll() {
    if (_held) return 0;
    int ran = 0;
    // Only what was waiting now; a cancelled request is always let through.
    for (size_t due = _waiting.size(); due > 0 && !_waiting.empty(); --due) {
        Waiting next = std::move(_waiting.front());
        _waiting.pop_front();
        ++ran;
        Answer(std::move(next));
    }
    return ran;
}

}  // namespace engine
