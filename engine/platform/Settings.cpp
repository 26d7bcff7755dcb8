/*
 * Reads the settings JSON into a tree and answers typed look-ups by dot path. Load picks a file
 * with Resolve, LoadFile reads its bytes, and Parse turns them into a Tree; a failure to read or
 * parse is thrown as SettingsError. The getters walk the tree with Find and share one pattern: a
 * missing key gives the fallback silently, a value of the wrong type gives it with a warning.
 * Copies of a Settings share one constant tree, so SetBool swaps in an altered duplicate instead
 * of writing to it.
 */
#include "engine/platform/Settings.h"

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

#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"

namespace engine {

// The parsed document and the name that warnings give for it. The root is kept an object: the
// default constructor starts with an empty one and Parse rejects anything else.
struct Settings::Tree {
    nlohmann::json root;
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
        size_t close = what.find("] ");
        detail = "byte " + std::to_string(error.byte) + ": " + (close == std::string::npos ? what : what.substr(close + 2));
    }
    // Cut last, so that the text from either branch above loses the excerpt.
    if (size_t excerpt = detail.find("; last read:"); excerpt != std::string::npos) detail.erase(excerpt);
    return detail;
}

// Walks one object per part of the key: "server.gameHost" looks up "server" in the root, then
// "gameHost" in what it found. The result points into root and holds only while that tree lives. A
// JSON null counts as found, so Has answers true for it and a getter warns about its type.
const nlohmann::json* Find(const nlohmann::json& root, std::string_view key) {
    const nlohmann::json* node = &root;
    while (true) {
        size_t dot = key.find('.');
        std::string_view part = key.substr(0, dot);
        // Empty parts match nothing, so "", "a..b" and "a." are not found; neither is a path that
        // runs through a value that is not an object.
        if (part.empty() || !node->is_object()) return nullptr;
        auto it = node->find(std::string(part));
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        key.remove_prefix(dot + 1);
    }
}

void WarnWrongType(const std::string& source, std::string_view key, const char* expected) {
    Log::Warning("Setting " + std::string(key) + " in " + source + " is not " + expected + "; the default is used");
}

}  // namespace

Settings::Settings() : _tree(std::make_shared<Tree>(Tree{nlohmann::json::object(), "no settings"})) {}

Settings Settings::Parse(std::string_view text, const std::string& sourceName) {
    auto tree = std::make_shared<Tree>();
    tree->sourceName = sourceName;
    try {
        tree->root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        throw SettingsError(sourceName + ": " + DescribeParseError(error));
    }
    // Text such as [1, 2] or 5 is valid JSON and gets past the parser, but has no keys to look up.
    if (!tree->root.is_object()) throw SettingsError(sourceName + ": the settings must be one JSON object");
    Settings settings;
    settings._tree = std::move(tree);
    return settings;
}

Settings Settings::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SettingsError(file.string() + ": cannot be read: " + std::strerror(errno));
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Opening can succeed where reading fails, and a cut-off text must not reach the parser as if
    // it were the whole file.
    if (in.bad()) throw SettingsError(file.string() + ": cannot be read whole");
    Settings settings = Parse(text, file.string());
    settings._source = file;
    Log::Info("Settings read from " + file.string());
    return settings;
}

Settings Settings::Load(const std::filesystem::path& explicitFile) { return LoadFile(Resolve(explicitFile)); }

std::filesystem::path Settings::Resolve(const std::filesystem::path& explicitFile) {
    if (!explicitFile.empty()) return explicitFile;
    std::filesystem::path user = UserFile();
    // The error_code overload does not throw: a user file whose existence cannot be checked counts
    // as absent, and the defaults are chosen.
    std::error_code ignored;
    if (!user.empty() && std::filesystem::exists(user, ignored)) return user;
    return DefaultsFile();
}

std::filesystem::path Settings::UserFile() {
    std::filesystem::path configHome = UserBaseFolder("XDG_CONFIG_HOME", ".config");
    return configHome.empty() ? std::filesystem::path{} : configHome / AppFolder / FileName;
}

std::filesystem::path Settings::DefaultsFile() { return std::filesystem::path(KV_ASSET_DIR) / DefaultsFileName; }

void Settings::SetBool(std::string_view key, bool value) {
    auto tree = std::make_shared<Tree>(*_tree);  // copies share their tree: change our own
    // "section.name" sets a member of a section, making the section if needed.
    nlohmann::json* node = &tree->root;
    // For "a.b" the loop steps into "a" and leaves key as "b", which the assignment after it sets.
    // A section that is new, or that held something other than an object, becomes an empty object,
    // so such an old value is replaced.
    for (size_t dot; (dot = key.find('.')) != std::string_view::npos; key = key.substr(dot + 1)) {
        node = &(*node)[std::string(key.substr(0, dot))];
        if (!node->is_object()) *node = nlohmann::json::object();
    }
    (*node)[std::string(key)] = value;
    _tree = std::move(tree);
}

bool Settings::Has(std::string_view key) const { return Find(_tree->root, key) != nullptr; }

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* value = Find(_tree->root, key);
    if (!value) return std::string(fallback);
    if (!value->is_string()) {
        WarnWrongType(_tree->sourceName, key, "text");
        return std::string(fallback);
    }
    return value->get<std::string>();
}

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
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
    // each kind is range-tested in its own type before narrowing. With a 32-bit int, 3000000000
    // exceeds 2147483647 and gives the fallback; so does 5.0, which is stored as floating point.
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
    if (!value->is_number()) {
        WarnWrongType(_tree->sourceName, key, "a number");
        return fallback;
    }
    return value->get<float>();
}

}  // namespace engine
