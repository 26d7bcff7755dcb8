#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CatalogueEntry {
    // Which decoder reads it: "data", "text", "picture", "font", "sound", or "template" (no file).
    std::string kind;
    // Relative to the asset root; empty for a template.
    std::string path;
};

// The table from address to asset. The file form is
//   { "entries": { "GameInitData": { "kind": "data", "path": "data/GameInitData.json" },
//                  "PopupInfo":    { "kind": "template" } } }
// Entries may also be added in code. Paths stay inside the asset root: absolute paths and ".." are
// refused.
class AssetCatalogue {
public:
    // Reads the file form. Throws AssetError naming the address at fault, or JsonError for text that
    // is not JSON; nothing is half-read.
    static AssetCatalogue Parse(std::string_view text);

    // Adds or replaces an entry. Throws AssetError for an entry that could never load.
    void AddEntry(const std::string& address, CatalogueEntry entry);
    // Takes every entry of other, replacing entries under the same address.
    void Merge(const AssetCatalogue& other);

    const CatalogueEntry* Find(const std::string& address) const;
    size_t Size() const { return _entries.size(); }
    std::vector<std::string> Addresses() const;

private:
    std::map<std::string, CatalogueEntry> _entries;
};

}  // namespace engine
