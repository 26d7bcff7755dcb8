/*
 * Masks secrets in a log line by running a fixed list of regular expressions over it. The list is
 * built once, on first use, and each rule works on the text the previous one left, so their order
 * matters.
 */
#include "engine/core/LogMask.h"

#include <regex>
#include <vector>

namespace engine {
namespace {

struct Rule {
    std::regex pattern;
    const char* replacement;
};

const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = [] {
        const auto icase = std::regex::ECMAScript | std::regex::icase;
        std::vector<Rule> r;
        // "token": "...", token=..., token: ... (JSON members, form fields, plain text)
        r.push_back({std::regex(R"re(("?(?:id_?token|access_?token|refresh_?token|token|password|passwd|secret|game_?secret|server_?key|api_?key|user_?id|authorization)"?\s*[:=]\s*)((?:(?:Basic|Bearer)\s+)?"[^"]*"|(?:(?:Basic|Bearer)\s+)?[^\s,;&}\]]+))re",
                                icase),
                     "$1\"(hidden)\""});
        // Catches credentials with no key in front of them; the scheme word stays readable.
        r.push_back({std::regex(R"(\b(Bearer|Basic)\s+[A-Za-z0-9._~+/=-]+)", icase), "$1 (hidden)"});
        r.push_back({std::regex(R"([A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{8,})"), "(hidden)"});
        r.push_back({std::regex(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+)"), "(hidden)"});
        return r;
    }();
    return rules;
}

}  // namespace

std::string HideSecrets(std::string_view line) {
    std::string out(line);
    // For example, token=abc becomes token="(hidden)" under the first rule, and the later ones
    // leave that alone.
    for (const Rule& rule : Rules()) out = std::regex_replace(out, rule.pattern, rule.replacement);
    return out;
}

}  // namespace engine
