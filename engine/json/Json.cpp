#include "engine/json/Json.h"

#include <string>

namespace engine {
namespace {

// nlohmann's messages quote the text it last read; that may be part of a token, so it is cut.
std::string WithoutLastRead(std::string message) {
    const std::string marker = "; last read: '";
    size_t start = message.find(marker);
    if (start == std::string::npos) return message;
    size_t end = message.rfind("'; expected ");
    if (end != std::string::npos && end > start) {
        message.erase(start, end + 1 - start);
    } else {
        message.erase(start);
    }
    return message;
}

// Drops the "[json.exception.parse_error.101] parse error at line 1, column 5: " prefix.
std::string Reason(const std::string& what) {
    size_t column = what.find("column ");
    size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    if (colon != std::string::npos) return WithoutLastRead(what.substr(colon + 2));
    size_t bracket = what.find("] ");
    return WithoutLastRead(bracket == std::string::npos ? what : what.substr(bracket + 2));
}

// nlohmann parses without recursion but writes and compares trees recursively, so a hostile answer
// nested a million deep is refused here, before it becomes a tree.
void CheckDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxJsonDepth) {
                throw JsonError("invalid JSON at byte " + std::to_string(i + 1) + ": nested deeper than " +
                                std::to_string(MaxJsonDepth) + " levels");
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

}  // namespace

JsonValue ParseJson(std::string_view text) {
    CheckDepth(text);
    try {
        return JsonValue::parse(text.begin(), text.end());
    } catch (const JsonValue::parse_error& e) {
        throw JsonError("invalid JSON at byte " + std::to_string(e.byte) + ": " + Reason(e.what()));
    } catch (const JsonValue::out_of_range&) {
        // A number too large for a double ("1e999"); nlohmann's message would quote it.
        throw JsonError("invalid JSON: a number is out of range");
    }
}

std::optional<JsonValue> TryParseJson(std::string_view text) {
    try {
        return ParseJson(text);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::string ToCompactText(const JsonValue& value) {
    try {
        return value.dump(-1, ' ', false, JsonValue::error_handler_t::strict);
    } catch (const JsonValue::type_error& e) {
        throw JsonError("cannot write JSON: " + Reason(e.what()));
    }
}

}  // namespace engine
