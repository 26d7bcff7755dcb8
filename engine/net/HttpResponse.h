#pragma once
#include <string>

namespace engine {

enum class HttpResult {
    Success,
    // No answer came: refused connection, unknown host, failed TLS check, time-out, bad request.
    NetworkError,
    // The server answered with a status of 400 or above.
    HttpError,
    // Cancelled by the caller before the answer was handed on.
    Cancelled,
    // The answer was longer than the request's maxAnswerBytes; it was dropped unread.
    AnswerTooLarge,
};

const char* HttpResultName(HttpResult result);

struct HttpResponse {
    HttpResult result = HttpResult::NetworkError;
    // The HTTP status, 0 when none was received.
    int status = 0;
    // The answer text; also kept for HTTP errors, empty when no answer came.
    std::string body;
    // What went wrong, for the log; empty on success. Never holds request headers.
    std::string message;
    bool timedOut = false;

    bool Ok() const { return result == HttpResult::Success; }
};

}  // namespace engine
