/*
 * Turns catalogue JSON into a checked table from address to entry. Parse checks the outer shape,
 * EntryFromJson the members of each entry, and AddEntry runs CheckEntry on the result, so entries
 * from a file and entries added in code obey the same rules. Failures are thrown as exceptions
 * that leave the table being changed as it was.
 */
#include "engine/assets/AssetCatalogue.h"

#include <filesystem>

#include "engine/assets/AssetError.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/json/Json.h"

namespace engine {
namespace {

// Judges the text of the path without touching the disk. Any ".." part is refused, even in
// "a/../b", which would end up back inside.
bool StaysInsideRoot(const std::string& path) {
    std::filesystem::path p(path);
    // On Windows "C:a" has a root name and "\a" a root directory, yet neither counts as absolute,
    // hence the three tests.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

void CheckEntry(const std::string& address, const CatalogueEntry& entry) {
    std::string where = "catalogue entry '" + address + "'";
    if (address.empty()) throw AssetError("a catalogue entry has an empty address");
    if (entry.kind.empty()) throw AssetError(where + " has no kind");
    if (entry.kind == TemplateAsset::KindName) {
        if (!entry.path.empty()) throw AssetError(where + " is a template built in code and takes no path");
        return;
    }
    if (entry.path.empty()) throw AssetError(where + " has no path");
    if (!StaysInsideRoot(entry.path)) throw AssetError(where + " has a path outside the asset root");
}

std::string StringMember(const JsonValue& member, const std::string& address, const std::string& name) {
    if (!member.is_string()) throw AssetError("catalogue entry '" + address + "': \"" + name + "\" is not a string");
    return member.get<std::string>();
}

// A missing member is not noticed here: it leaves its field empty, and CheckEntry then decides by
// kind whether that is allowed.
CatalogueEntry EntryFromJson(const std::string& address, const JsonValue& value) {
    if (!value.is_object()) throw AssetError("catalogue entry '" + address + "' is not an object");
    CatalogueEntry entry;
    for (auto& [name, member] : value.items()) {
        if (name == "kind") entry.kind = StringMember(member, address, name);
        else if (name == "path") entry.path = StringMember(member, address, name);
        else throw AssetError("catalogue entry '" + address + "' has an unknown member \"" + name + "\"");
    }
    return entry;
}

}  // namespace

AssetCatalogue AssetCatalogue::Parse(std::string_view text) {
    JsonValue tree = ParseJson(text);
    // The size test together with contains means "entries" must be the sole member, so a misspelt
    // extra one is reported instead of ignored.
    if (!tree.is_object() || !tree.contains("entries") || tree.size() != 1) {
        throw AssetError("a catalogue must be an object with the one member \"entries\"");
    }
    const JsonValue& entries = tree.at("entries");
    if (!entries.is_object()) throw AssetError("the catalogue's \"entries\" is not an object");
    AssetCatalogue catalogue;
    for (auto& [address, value] : entries.items()) catalogue.AddEntry(address, EntryFromJson(address, value));
    return catalogue;
}

void AssetCatalogue::AddEntry(const std::string& address, CatalogueEntry entry) {
    // Checked before the map is touched, so a refused entry leaves an existing one under that
    // address in place.
    CheckEntry(address, entry);
    _entries[address] = std::move(entry);
}

void AssetCatalogue::Merge(const AssetCatalogue& other) {
    // No second check is needed, because entries enter the other catalogue through AddEntry or a
    // merge from one that did.
    for (const auto& [address, entry] : other._entries) _entries[address] = entry;
}

const CatalogueEntry* AssetCatalogue::Find(const std::string& address) const {
    auto it = _entries.find(address);
    // The pointer refers to the map's own entry: adding other addresses keeps it valid, and
    // replacing this one changes what it shows.
    return it == _entries.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetCatalogue::Addresses() const {
    std::vector<std::string> out;
    out.reserve(_entries.size());
    for (const auto& [address, entry] : _entries) out.push_back(address);
    return out;
}

}  // namespace engine
