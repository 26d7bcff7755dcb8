#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/json/JsonRecord.h"
#include "game/framework/Enum.h"

namespace Tromlet {

// The scene table: which scene changes show the loading indicator, and for how long at least.
class SceneData : public engine::Asset {
public:
    static constexpr const char* KindName = "SceneData";

    struct SceneDataStruct {
        Enum::Scene Scene = Enum::Scene::Splash;
        // The change into this scene shows the loading indicator.
        bool ShowLoading = false;
    };

    std::vector<SceneDataStruct> Data;
    // Seconds the indicator stays up at least during a change.
    float LoadingTimeMin = 2;
    // Built from Data when the table is loaded; not stored in the asset.
    std::map<Enum::Scene, bool> Dictionary;

    SceneData() : engine::Asset(KindName) {}

    // Builds Dictionary; a later entry for the same scene replaces an earlier one.
    void BuildDictionary();

    // The loader's decoder for "SceneData" entries: {"Data": [{"Scene": 1, "ShowLoading": true}],
    // "LoadingTimeMin": 2}.
    static std::shared_ptr<engine::Asset> Decode(const std::string& path, std::vector<uint8_t> bytes);
};

KV_JSON_RECORD(SceneData::SceneDataStruct, Scene, ShowLoading)

}  // namespace Tromlet
