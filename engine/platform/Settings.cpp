/*
 * Reads a JSON object into a tree and answers typed lookups by dot path. Load picks a path with
 * Resolve, LoadFile reads it within a size limit, and Parse builds the tree; failures on that path
 * surface as SettingsError. The getters look keys up through Find and return the caller's fallback
 * for a missing key, adding a warning when the value has the wrong type. Copies of a Settings
 * share one tree, so SetBool edits a clone and swaps it in.
 */
#include "engine/platform/Settings.h"

#include "engine/core/FileReader.h"

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "engine/core/AssetRoot.h"
#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"

namespace engine {

// Defined here because the header only declares it, which keeps the JSON library out of every file
// that includes Settings.h.
struct Settings::Tree {
    nlohmann::json root;
    // Repeated in the getters' warnings, long after parsing is over.
    std::string sourceName;
};

namespace {

// The parser's own words without its prefix, and without the "last read" excerpt: that is text
// from the file, and in a settings file it may be part of a password.
std::string DescribeParseError(const nlohmann::json::parse_error& error) {
    std::string what = error.what();
    std::string detail;
    if (size_t at = what.find("parse error at "); at != std::string::npos) {
        detail = what.substr(at + std::strlen("parse error at "));
    } else {
        // Without a position in the text, the byte offset stands in for it and only the bracketed
        // "[json.exception...] " tag is cut off.
        size_t close = what.find("] ");
        detail = "byte " + std::to_string(error.byte) + ": " + (close == std::string::npos ? what : what.substr(close + 2));
    }
    // Erases through to the end, so whatever the parser adds after the excerpt goes too.
    if (size_t excerpt = detail.find("; last read:"); excerpt != std::string::npos) detail.erase(excerpt);
    return detail;
}

// Walks one object per dot: "server.gameHost" finds "server" in the root, then "gameHost" inside
// it. Null means absent, which also covers an empty part ("a..b", "a.", "") and a path that runs
// through a list or plain value. The pointer refers into root and lasts only as long as that tree
// is unchanged.
const nlohmann::json* Find(const nlohmann::json& root, std::string_view key) {
    const nlohmann::json* node = &root;
    while (true) {
        size_t dot = key.find('.');
        std::string_view part = key.substr(0, dot);
        if (part.empty() || !node->is_object()) return nullptr;
        auto it = node->find(std::string(part));
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        key.remove_prefix(dot + 1);
    }
}

// expected completes the sentence "is not ...". The value itself must stay out of the message, as
// it may be a secret.
void WarnWrongType(const std::string& source, std::string_view key, const char* expected) {
    Log::Warning("Setting " + std::string(key) + " in " + source + " is not " + expected + "; the default is used");
}

}  // namespace

// Starts with an empty object rather than a null pointer, so the getters can dereference _tree
// without a check.
Settings::Settings() : _tree(std::make_shared<Tree>(Tree{nlohmann::json::object(), "no settings"})) {}

Settings Settings::Parse(std::string_view text, const std::string& sourceName) {
    auto tree = std::make_shared<Tree>();
    tree->sourceName = sourceName;
    try {
        tree->root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        // The two specific handlers must precede the one for nlohmann::json::exception, their base
        // class, or it would catch their errors first.
        throw SettingsError(sourceName + ": " + DescribeParseError(error));
    } catch (const nlohmann::json::out_of_range&) {
        // The parser's text quotes the number, which may be part of a secret.
        throw SettingsError(sourceName + ": a number is too large to be read");
    } catch (const nlohmann::json::exception& error) {
        throw SettingsError(sourceName + ": cannot be read as JSON (error " + std::to_string(error.id) + ")");
    }
    // A list or a bare number is valid JSON too, but has no keys to look up.
    if (!tree->root.is_object()) throw SettingsError(sourceName + ": the settings must be one JSON object");
    Settings settings;
    settings._tree = std::move(tree);
    return settings;
}

Settings Settings::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    // The error_code overload does not throw; a path whose status cannot be had passes this test
    // and is left to the read below.
    if (std::filesystem::is_directory(status)) throw SettingsError(file.string() + ": is a directory, not a settings file");
    // At most one byte past the limit, so a huge file (or an endless device) is refused without
    // being held in memory; a pipe nothing writes to is refused after a short wait.
    std::string text, error;
    switch (ReadFileUpTo(file, MaxFileBytes, text, error)) {
        case FileReadResult::Read: break;
        case FileReadResult::Failed: throw SettingsError(file.string() + ": cannot be read: " + error);
        case FileReadResult::TooLarge:
            throw SettingsError(file.string() + ": is larger than " + std::to_string(MaxFileBytes) +
                                " bytes; a settings file is never that large");
    }
    Settings settings = Parse(text, file.string());
    settings._source = file;
    Log::Info("Settings read from " + file.string());
    return settings;
}

Settings Settings::Load(const std::filesystem::path& explicitFile) { return LoadFile(Resolve(explicitFile)); }

std::filesystem::path Settings::Resolve(const std::filesystem::path& explicitFile) {
    // Returned without checking that it exists, so a mistyped name fails in LoadFile instead of
    // quietly giving way to another file.
    if (!explicitFile.empty()) return explicitFile;
    std::filesystem::path user = UserFile();
    std::error_code ignored;
    if (!user.empty() && std::filesystem::exists(user, ignored)) return user;
    return DefaultsFile();
}

std::filesystem::path Settings::UserFile() {
    std::filesystem::path configHome = UserBaseFolder("XDG_CONFIG_HOME", ".config");
    // Joining onto an empty path would give a relative one, looked up in the working directory.
    return configHome.empty() ? std::filesystem::path{} : configHome / AppFolder / FileName;
}

std::filesystem::path Settings::DefaultsFile() { return AssetRoot::Get() / DefaultsFileName; }

void Settings::SetBool(std::string_view key, bool value) {
    // The copy costs the whole tree on each call.
    auto tree = std::make_shared<Tree>(*_tree);  // copies share their tree: change our own
    // "section.name" sets a member of a section, making the section if needed.
    nlohmann::json* node = &tree->root;
    for (size_t dot; (dot = key.find('.')) != std::string_view::npos; key = key.substr(dot + 1)) {
        node = &(*node)[std::string(key.substr(0, dot))];
        // Replaces a plain value standing where a section is needed. Setting "a.b" on {"a": 5}
        // turns "a" into {} and ends as {"a": {"b": true}}; indexing the 5 by name would throw.
        if (!node->is_object()) *node = nlohmann::json::object();
    }
    (*node)[std::string(key)] = value;
    _tree = std::move(tree);
}

// True for a key set to null as well, although the typed getters then warn and use the fallback.
bool Settings::Has(std::string_view key) const { return Find(_tree->root, key) != nullptr; }

// A missing key gives an empty string, while a JSON null gives "null".
std::string Settings::KindOf(std::string_view key) const {
    const nlohmann::json* value = Find(_tree->root, key);
    if (!value) return {};
    if (value->is_string()) return "text";
    if (value->is_boolean()) return "bool";
    if (value->is_number()) return "number";
    if (value->is_array()) return "list";
    if (value->is_object()) return "object";
    return "null";
}

std::vector<std::string> Settings::GetStringList(std::string_view key, std::vector<std::string> fallback) const {
    const nlohmann::json* value = Find(_tree->root, key);
    if (!value) return fallback;
    // One element of another type rejects the whole list. An empty list passes and is returned as
    // empty, not replaced by the fallback.
    bool texts = value->is_array() &&
                 std::all_of(value->begin(), value->end(), [](const nlohmann::json& v) { return v.is_string(); });
    if (!texts) {
        WarnWrongType(_tree->sourceName, key, "a list of texts");
        return fallback;
    }
    std::vector<std::string> out;
    for (const auto& v : *value) out.push_back(v.get<std::string>());
    return out;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* value = Find(_tree->root, key);
    if (!value) return std::string(fallback);
    if (!value->is_string()) {
        WarnWrongType(_tree->sourceName, key, "text");
        return std::string(fallback);
    }
    return value->get<std::string>();
}

// Nothing is converted: the text "true" or the number 1 counts as a wrong type.
bool Settings::GetBool(std::string_view key, bool fallback) const {
    const nlohmann::json* value = Find(_tree->root, key);
    if (!value) return fallback;
    if (!value->is_boolean()) {
        WarnWrongType(_tree->sourceName, key, "true or false");
        return fallback;
    }
    return value->get<bool>();
}

int Settings::GetInt(std::string_view key, int fallback) const {
    const nlohmann::json* value = Find(_tree->root, key);
    if (!value) return fallback;
    // Unsigned values are compared as unsigned first: 18446744073709551615 read as int64_t would
    // become -1 and seem to fit. 2147483648 is refused as one past the largest int, and 3.0
    // because it is stored as a floating-point number.
    bool fits = value->is_number_integer() &&
                (value->is_number_unsigned() ? value->get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                             : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                   value->get<std::int64_t>() <= std::numeric_limits<int>::max());
    if (!fits) {
        WarnWrongType(_tree->sourceName, key, "a whole number in range");
        return fallback;
    }
    return static_cast<int>(value->get<std::int64_t>());
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    const nlohmann::json* value = Find(_tree->root, key);
    if (!value) return fallback;
    // Whole numbers are accepted too, so 30 reads as 30.0f.
    if (!value->is_number()) {
        WarnWrongType(_tree->sourceName, key, "a number");
        return fallback;
    }
    return value->get<float>();
}

}  // namespace engine
