#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

using PhraseMap = std::unordered_map<std::string, std::string>;

// A phrase table of one language. The file is one flat JSON object from key to phrase, with the
// category written into the key:
//   { "Popup/Ok": "OK", "PopupTitle/NoConnection": "No connection" }
// Nested objects are refused rather than joined, so a key always reads as it is written in the file.
class TextAsset : public Asset {
public:
    static constexpr const char* KindName = "text";

    explicit TextAsset(PhraseMap phrases);

    const PhraseMap& Phrases() const { return _phrases; }

    // Reads a phrase table. Throws AssetError naming the first key at fault (the phrase itself is
    // never quoted), or JsonError for text that is not JSON.
    static PhraseMap ParsePhrases(std::string_view text);

    // The loader's decoder for "text" entries.
    static std::shared_ptr<Asset> Decode(const std::string& path, std::vector<uint8_t> bytes);

private:
    PhraseMap _phrases;
};

}  // namespace engine
