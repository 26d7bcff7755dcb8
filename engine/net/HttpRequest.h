#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct HttpHeader {
    std::string name;
    std::string value;
};

// One POST: where to, what to send and how long to wait for the whole exchange.
struct HttpRequest {
    std::string url;
    std::string body;
    // Sent in this order. A "Content-Type" here replaces contentType.
    std::vector<HttpHeader> headers;
    std::string contentType = "application/json";
    // Covers connecting, sending and reading the answer; must be above 0.
    double timeoutSeconds = 10.0;
    // The longest answer taken; a longer one is dropped as it arrives (AnswerTooLarge) rather
    // than held in memory. No answer of our servers comes near the default.
    size_t maxAnswerBytes = size_t{4} << 20;
};

}  // namespace engine
