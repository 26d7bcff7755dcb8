#pragma once
#include <string>

namespace Tromlet {

// The served policy is wrapped for a wide page: single line breaks join their lines, so a label
// wraps the text to its own width; blank lines still part the paragraphs. Carriage returns and trailing
// blanks go.
std::string ReflowPolicyText(const std::string& text);

}  // namespace Tromlet
