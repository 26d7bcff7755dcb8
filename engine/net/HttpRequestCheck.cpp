/*
 * Tests a request's fields in a fixed order and returns the first fault as text, or an empty
 * string when there is none, using case-blind comparisons for the URL scheme.
 */
#include "engine/net/HttpRequestCheck.h"

#include <cctype>
#include <cmath>

namespace engine {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool EqualsNoCase(const std::string& a, const char* b) {
    return a.size() == std::char_traits<char>::length(b) && StartsWithNoCase(a, b);
}

namespace {

bool HasLineBreakOrNul(const std::string& text) {
    // The length 3 is needed; without it the set would end before the NUL.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

}  // namespace

std::string FindRequestFault(const HttpRequest& request) {
    if (!StartsWithNoCase(request.url, "http://") && !StartsWithNoCase(request.url, "https://")) {
        return "the URL is not an http or https address";
    }
    if (HasLineBreakOrNul(request.url)) return "the URL holds a line break";
    // Written as a negation so that NaN, which fails every comparison, is refused too; infinity
    // falls to the second test.
    if (!(request.timeoutSeconds > 0.0) || !std::isfinite(request.timeoutSeconds)) {
        return "the time-out is not above 0";
    }
    if (HasLineBreakOrNul(request.contentType)) return "the content type holds a line break";
    for (const HttpHeader& header : request.headers) {
        // A colon would end the name early in the header line that is built from it.
        if (header.name.empty() || header.name.find_first_of(": \t") != std::string::npos ||
            HasLineBreakOrNul(header.name)) {
            return "a header name is empty or holds a separator";
        }
        if (HasLineBreakOrNul(header.value)) return "the value of header " + header.name + " holds a line break";
    }
    return {};
}

}  // namespace engine
