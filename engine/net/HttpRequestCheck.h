#pragma once
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

// Why the request cannot be sent as given, or empty: no http or https URL, a line break in the URL,
// the content type or a header, a bad header name, a time-out not above 0. Names the fault, never
// a header value. Every transport refuses the same requests.
std::string FindRequestFault(const HttpRequest& request);

// ASCII comparison without regard to case; prefix and b are lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix);
bool EqualsNoCase(const std::string& a, const char* b);

}  // namespace engine
