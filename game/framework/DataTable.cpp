/*
 * Parses the bytes of a data table and refuses arrays, numbers and other top-level values, so that
 * ReadMember can look members up by name.
 */
#include "game/framework/DataTable.h"

#include <stdexcept>

#include "engine/assets/AssetFile.h"

namespace Tromlet {

engine::JsonValue ParseTable(const std::vector<uint8_t>& bytes) {
    engine::JsonValue table = engine::ParseJson(engine::BytesAsText(bytes));
    if (!table.is_object()) throw std::runtime_error("a data table must be a JSON object");
    return table;
}

}  // namespace Tromlet
