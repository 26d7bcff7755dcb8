/*
 * Turns the bytes of a phrase file into a map from key to phrase. Decode strips the byte-order
 * mark and hands the text to ParsePhrases, which throws at the first bad entry, so a table loads
 * whole or not at all.
 */
#include "engine/assets/TextAsset.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetFile.h"
#include "engine/json/Json.h"

namespace engine {

TextAsset::TextAsset(PhraseMap phrases) : Asset(KindName), _phrases(std::move(phrases)) {}

PhraseMap TextAsset::ParsePhrases(std::string_view text) {
    JsonValue tree = ParseJson(text);
    if (!tree.is_object()) throw AssetError("a phrase table must be a JSON object of key to phrase");
    PhraseMap phrases;
    phrases.reserve(tree.size());
    for (auto& [key, phrase] : tree.items()) {
        if (key.empty()) throw AssetError("a phrase table has an empty key");
        if (!phrase.is_string()) {
            throw AssetError("the phrase of key '" + key + "' is not a string (phrase tables are flat)");
        }
        phrases.emplace(key, phrase.get<std::string>());
    }
    return phrases;
}

std::shared_ptr<Asset> TextAsset::Decode(const std::string&, std::vector<uint8_t> bytes) {
    // The text view borrows from bytes, which live until this call returns, while the map owns its
    // strings.
    return std::make_shared<TextAsset>(ParsePhrases(BytesAsText(bytes)));
}

}  // namespace engine
