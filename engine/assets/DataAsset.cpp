/*
 * Decodes a JSON file into an asset that owns both the parsed tree and a copy of the text, taken
 * because the incoming bytes end with the call.
 */
#include "engine/assets/DataAsset.h"

#include "engine/assets/AssetFile.h"

namespace engine {

DataAsset::DataAsset(JsonValue tree, std::string text)
    : Asset(KindName), _tree(std::move(tree)), _text(std::move(text)) {}

std::shared_ptr<Asset> DataAsset::Decode(const std::string&, std::vector<uint8_t> bytes) {
    std::string text(BytesAsText(bytes));
    JsonValue tree = ParseJson(text);
    return std::make_shared<DataAsset>(std::move(tree), std::move(text));
}

}  // namespace engine
