/*
 * Reads the scene table from JSON and indexes it by scene, so a scene change finds its loading
 * flag without searching the list.
 */
#include "game/framework/SceneData.h"

#include "game/framework/DataTable.h"

namespace Tromlet {

void SceneData::BuildDictionary() {
    // Emptied first, so a rebuild drops scenes that have left Data.
    Dictionary.clear();
    for (const SceneDataStruct& entry : Data) Dictionary[entry.Scene] = entry.ShowLoading;
}

std::shared_ptr<engine::Asset> SceneData::Decode(const std::string&, std::vector<uint8_t> bytes) {
    engine::JsonValue table = ParseTable(bytes);
    auto data = std::make_shared<SceneData>();
    ReadMember(table, "Data", data->Data);
    ReadMember(table, "LoadingTimeMin", data->LoadingTimeMin);
    // Has to follow the reading of Data, its source.
    data->BuildDictionary();
    return data;
}

}  // namespace Tromlet
