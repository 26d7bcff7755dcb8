#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Where the game keeps its files: the folder given on the command line, else
// $XDG_DATA_HOME/kickvane, else $HOME/.local/share/kickvane. Created on first use.
class DataDir {
public:
    static constexpr const char* AppFolder = "kickvane";

    // overrideDir is the app's --data-dir; empty means the per-user default.
    explicit DataDir(const std::filesystem::path& overrideDir = {});

    // Empty when neither an override nor a home directory is known.
    const std::filesystem::path& Path() const { return _path; }

    // Creates the folder and any missing parents (owner-only, as the XDG rules ask). False, with an
    // error line, when it cannot.
    bool Ensure();

    // A file inside the folder, which is created first. Empty when the folder cannot be made.
    std::filesystem::path FilePath(std::string_view name);

    // The choice alone, read from the environment now, touching nothing on disk.
    static std::filesystem::path Resolve(const std::filesystem::path& overrideDir);

private:
    std::filesystem::path _path;
    bool _ready = false;
};

}  // namespace engine
