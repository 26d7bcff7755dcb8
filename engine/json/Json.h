#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"

namespace engine {

// The token tree. Ordered, so members come out in the order they were set.
using JsonValue = nlohmann::ordered_json;

// Parses one JSON text (surrounding whitespace allowed). Throws JsonError with the byte position of
// the fault, or when arrays and objects nest deeper than MaxJsonDepth.
JsonValue ParseJson(std::string_view text);

// The same, for callers that treat bad text as an answer of its own: none instead of a throw.
std::optional<JsonValue> TryParseJson(std::string_view text);

// One line, no indentation, non-ASCII text kept as UTF-8. Throws JsonError when a string in the tree
// is not valid UTF-8.
std::string ToCompactText(const JsonValue& value);

inline constexpr int MaxJsonDepth = 256;

}  // namespace engine
