#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"

namespace Tromlet {

// The top of a data table file: one JSON object. Throws engine::JsonError for text that is not
// JSON, std::runtime_error for JSON that is not an object.
engine::JsonValue ParseTable(const std::vector<uint8_t>& bytes);

// Reads a member of the table into the field when the table has it; a missing member leaves the
// field's default. Throws engine::JsonError naming the member when it has the wrong type.
template <class M>
void ReadMember(const engine::JsonValue& table, const char* name, M& field) {
    auto found = table.find(name);
    if (found == table.end()) return;
    try {
        engine::FromJson(*found, field);
    } catch (const engine::JsonError& e) {
        throw engine::JsonError(std::string("member \"") + name + "\": " + e.what());
    }
}

}  // namespace Tromlet
