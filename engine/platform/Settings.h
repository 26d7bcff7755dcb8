#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/SettingsError.h"

namespace engine {

// The deployment values read at start-up from one JSON file: the one named on the command line,
// else the player's own file in the configuration folder, else the committed defaults. Keys are
// dot paths into nested objects ("server.gameHost"). Values may be secrets, so nothing here ever
// writes a value to the log.
class Settings {
public:
    static constexpr const char* AppFolder = "kickvane";
    static constexpr const char* FileName = "settings.json";
    static constexpr const char* DefaultsFileName = "settings.default.json";

    // No values: every getter answers its fallback.
    Settings();

    // Resolves the file as described above and reads it; explicitFile is the command line's
    // "--settings FILE". Throws SettingsError.
    static Settings Load(const std::filesystem::path& explicitFile = {});
    static Settings LoadFile(const std::filesystem::path& file);
    // sourceName stands for the file in error messages.
    static Settings Parse(std::string_view text, const std::string& sourceName);

    // The file Load would read now, from the environment, without reading it.
    static std::filesystem::path Resolve(const std::filesystem::path& explicitFile);
    // $XDG_CONFIG_HOME/kickvane/settings.json, else $HOME/.config/kickvane/settings.json; empty
    // when neither is known.
    static std::filesystem::path UserFile();
    static std::filesystem::path DefaultsFile();

    bool Has(std::string_view key) const;
    // A value of another type than asked gives the fallback and a warning naming the key.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;

    // A command-line flag that wins over the file (for example --tv): sets a switch in this copy of
    // the settings only; "section.name" names a member of a section.
    void SetBool(std::string_view key, bool value);

    // The file the values came from; empty for parsed text and empty settings.
    const std::filesystem::path& Source() const { return _source; }

private:
    struct Tree;
    std::shared_ptr<const Tree> _tree;
    std::filesystem::path _source;
};

}  // namespace engine
