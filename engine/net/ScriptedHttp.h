#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

// The HTTP transport's headless twin: nothing leaves the process. Every request is recorded and
// answered on a later Poll by the responder, which sees the request as it was posted, so a test
// can play a whole server conversation without a socket. Main thread only, like the real client.
class ScriptedHttp : public HttpTransport {
public:
    using Responder = std::function<HttpResponse(const HttpRequest&)>;

    // Without a responder every request fails as a network error.
    explicit ScriptedHttp(Responder responder = {});

    void SetResponder(Responder responder) { _responder = std::move(responder); }
    // While held, Poll answers nothing and the requests keep waiting.
    void Hold(bool held) { _held = held; }
    // Answers the oldest waiting request now, held or not; false when none waits.
    bool AnswerNext();

    // Every request posted, in order.
    const std::vector<HttpRequest>& Requests() const { return _requests; }

    HttpRequestId Post(HttpRequest request, Callback done) override;
    bool Cancel(HttpRequestId id) override;
    // Answers the requests that were waiting when the poll began; those posted by a callback
    // wait for the next poll, as with a real connection.
    int Poll() override;
    size_t Pending() const override { return _waiting.size(); }

    // Answers for responders.
    static HttpResponse Ok(std::string body, int status = 200);
    // A status of 400 or above, with its body.
    static HttpResponse Status(int status, std::string body = {});
    static HttpResponse NoConnection(std::string message = "Could not connect to server");

private:
    struct Waiting {
        HttpRequestId id;
        HttpRequest request;
        Callback done;
        bool cancelled = false;
    };
    void Answer(Waiting waiting);

    Responder _responder;
    bool _held = false;
    HttpRequestId _nextId = 1;
    std::deque<Waiting> _waiting;
    std::vector<HttpRequest> _requests;
};

}  // namespace engine
