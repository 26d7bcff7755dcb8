#pragma once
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
};

}  // namespace engine
