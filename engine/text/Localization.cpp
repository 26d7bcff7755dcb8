/*
 * Holds the phrases of one language and swaps them when a table is read. SetLanguage and Rebuild
 * read into a separate map through ReadTable, and only on success replace the current phrases and
 * then call the listeners. Get therefore answers from a complete table, or from an empty map
 * before the first read.
 */
#include "engine/text/Localization.h"

#include "engine/core/AssetRoot.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/assets/AssetFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTableExtension = ".json";

// A language name becomes a file name, so it may not reach outside the table folder.
bool IsLanguageName(const std::string& name) {
    // With no slash among the allowed characters and no leading dot, "../save" fails while
    // "Chinese (Simplified)" passes.
    if (name.empty() || name.front() == '.' || name.front() == ' ') return false;
    // isalnum is undefined for most negative values, hence the unsigned char.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '(' || c == ')' || c == '.';
    });
}

}  // namespace

Localization::Localization() : _directory((engine::AssetRoot::Get() / "text").string()) {}

bool Localization::SetLanguage(const std::string& englishName) {
    if (!IsLanguageName(englishName) || !std::filesystem::is_regular_file(TablePath(englishName))) {
        Log::Warning("Localization: no phrase table for the language '" + englishName + "'; '" + _language +
                     "' stays");
        return false;
    }
    // _language is preset before a table has been read, so an equal name counts as done only once
    // _built is set.
    if (_built && englishName == _language) return true;
    PhraseMap phrases;
    if (!ReadTable(englishName, phrases)) return false;
    _language = englishName;
    _phrases = std::move(phrases);
    _built = true;
    NotifyLanguageChanged();
    return true;
}

bool Localization::Rebuild() {
    PhraseMap phrases;
    if (!ReadTable(_language, phrases)) return false;
    _phrases = std::move(phrases);
    _built = true;
    NotifyLanguageChanged();
    return true;
}

std::vector<std::string> Localization::AvailableLanguages() const {
    std::vector<std::string> languages;
    std::error_code error;
    // The error_code form turns a folder that cannot be opened into an empty list instead of an
    // exception.
    for (const auto& file : std::filesystem::directory_iterator(_directory, error)) {
        const auto& path = file.path();
        std::string name = path.stem().string();
        if (file.is_regular_file() && path.extension() == kTableExtension && IsLanguageName(name)) {
            languages.push_back(name);
        }
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::string Localization::Get(const std::string& key) const {
    auto it = _phrases.find(key);
    return it == _phrases.end() ? std::string() : it->second;
}

int Localization::AddLanguageChangedListener(Listener listener) {
    // Ids are not reused, so a late removal with an old id cannot hit a newer listener.
    int id = _nextListenerId++;
    _listeners[id] = std::move(listener);
    return id;
}

void Localization::RemoveLanguageChangedListener(int id) { _listeners.erase(id); }

std::string Localization::TablePath(const std::string& language) const {
    return (std::filesystem::path(_directory) / (language + kTableExtension)).string();
}

bool Localization::ReadTable(const std::string& language, PhraseMap& phrases) const {
    std::string path = TablePath(language);
    std::vector<uint8_t> bytes;
    std::string failure;
    if (!ReadFileBytes(path, bytes, failure)) {
        Log::Error("Localization: the phrase table " + path + " was not read: " + failure);
        return false;
    }
    try {
        // Parsing errors arrive as exceptions and end here as false, so callers handle one kind of
        // failure.
        phrases = TextAsset::ParsePhrases(BytesAsText(bytes));
        return true;
    } catch (const std::exception& e) {
        Log::Error("Localization: the phrase table " + path + " is not valid: " + e.what());
        return false;
    }
}

void Localization::NotifyLanguageChanged() {
    // By id, and looked up again before each call: a listener may remove itself or another one.
    std::vector<int> ids;
    // Listeners added during the round are not in this list and wait for the next change.
    for (const auto& [id, listener] : _listeners) ids.push_back(id);
    for (int id : ids) {
        auto it = _listeners.find(id);
        if (it == _listeners.end()) continue;
        // A copy, because a listener that removes itself would otherwise destroy the function
        // while it runs.
        Listener listener = it->second;
        listener();
    }
}

}  // namespace engine
