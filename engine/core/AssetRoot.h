#pragma once
#include <filesystem>

namespace engine {

// The folder the game's assets are read from. In order: the folder given with Override (the
// command line's --assets); share/kickvane beside the running program's own bin folder, as an
// install lays it out (so an installed copy can be moved to any prefix); the source tree's assets
// folder the build was made from, for development runs from the build tree.
class AssetRoot {
public:
    static std::filesystem::path Get();
    // An empty path returns to the search above.
    static void Override(std::filesystem::path dir);
    // The installed folder for a program at exe ("P/bin/kickvane" gives "P/share/kickvane").
    static std::filesystem::path InstalledBeside(const std::filesystem::path& exe);

private:
    static std::filesystem::path _override;
};

}  // namespace engine
