/*
 * Decodes the shop catalogue from JSON, checking each row as it is read. Decode walks the array
 * and ReadRow builds one item through RowNumber and RowKind; a bad value throws, so a partly read
 * catalogue is never returned.
 */
#include "game/data/ItemShopData.h"

#include <stdexcept>

#include "game/framework/DataTable.h"

namespace {

int32_t RowNumber(const engine::JsonValue& row, const char* name, size_t index) {
    auto found = row.find(name);
    // An absent member counts as 0, but one that is present must be an integer: a null or a quoted
    // number throws.
    if (found == row.end()) return 0;
    if (!found->is_number_integer()) {
        throw std::runtime_error("row " + std::to_string(index) + ": \"" + name + "\" is not an integer");
    }
    return found->get<int32_t>();
}

// The limit is inclusive: for "itemtype" last is 2, so 2 is accepted as Trail, while 3 and -1
// throw.
int32_t RowKind(const engine::JsonValue& row, const char* name, size_t index, int32_t last) {
    int32_t kind = RowNumber(row, name, index);
    if (kind < 0 || kind > last) {
        throw std::runtime_error("row " + std::to_string(index) + ": \"" + name + "\" has no kind " +
                                 std::to_string(kind));
    }
    return kind;
}

ItemShopDataData ReadRow(const engine::JsonValue& row, size_t index) {
    if (!row.is_object()) throw std::runtime_error("row " + std::to_string(index) + " is not an object");
    ItemShopDataData data;
    // The limit names the last enumerator, so a kind added after it is rejected until this
    // argument changes too.
    data.ITEMTYPE(static_cast<ItemType>(RowKind(row, "itemtype", index, static_cast<int32_t>(ItemType::Trail))));
    data.Itemid(RowNumber(row, "itemid", index));
    data.ITEMUNLOCK(
        static_cast<ItemUnlock>(RowKind(row, "itemunlock", index, static_cast<int32_t>(ItemUnlock::TotalDribble))));
    data.Itemprice(RowNumber(row, "itemprice", index));
    return data;
}

}  // namespace

std::shared_ptr<engine::Asset> ItemShopData::Decode(const std::string&, std::vector<uint8_t> bytes) {
    engine::JsonValue table = Tromlet::ParseTable(bytes);
    auto data = std::make_shared<ItemShopData>();
    Tromlet::ReadMember(table, "SheetName", data->SheetName);
    Tromlet::ReadMember(table, "WorksheetName", data->WorksheetName);
    auto rows = table.find("dataArray");
    // A missing or null array is a valid, empty catalogue; another type is an error.
    if (rows == table.end() || rows->is_null()) return data;
    if (!rows->is_array()) throw std::runtime_error("\"dataArray\" is not an array");
    for (size_t i = 0; i < rows->size(); ++i) data->dataArray.push_back(ReadRow((*rows)[i], i));
    return data;
}
