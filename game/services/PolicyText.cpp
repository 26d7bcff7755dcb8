#include "game/services/PolicyText.h"

namespace Tromlet {

std::string ReflowPolicyText(const std::string& served) {
    // A file written on Windows parts its paragraphs the same way once its carriage returns go.
    std::string text;
    text.reserve(served.size());
    for (char c : served)
        if (c != '\r') text += c;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool single = c == '\n' && (i == 0 || text[i - 1] != '\n') && (i + 1 >= text.size() || text[i + 1] != '\n');
        out += single && !out.empty() ? ' ' : c;
    }
    // Nothing to show after the last word: a file's final line break would only add a space.
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n' || out.back() == '\t')) out.pop_back();
    return out;
}

}  // namespace Tromlet
