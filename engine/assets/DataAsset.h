#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/json/Json.h"

namespace engine {

// A data table: a JSON file kept both as its tree and as its text, since record readers take
// either.
class DataAsset : public Asset {
public:
    static constexpr const char* KindName = "data";

    DataAsset(JsonValue tree, std::string text);

    const JsonValue& Tree() const { return _tree; }
    const std::string& Text() const { return _text; }

    // The loader's decoder for "data" entries. Throws JsonError for text that is not JSON.
    static std::shared_ptr<Asset> Decode(const std::string& path, std::vector<uint8_t> bytes);

private:
    JsonValue _tree;
    std::string _text;
};

}  // namespace engine
