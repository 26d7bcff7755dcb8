/*
 * Finds the asset folder by trying an override, then the installed layout, then the path compiled
 * in as KV_ASSET_DIR, or an empty path without one; only the installed candidate is checked for a
 * catalogue.
 */
#include "engine/core/AssetRoot.h"

#include <system_error>

namespace engine {
namespace {

// Every asset folder holds the catalogue of addresses at its top.
bool HoldsAssets(const std::filesystem::path& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_regular_file(dir / "catalogue.json", ec);
}

}  // namespace

std::filesystem::path AssetRoot::_override;

std::filesystem::path AssetRoot::InstalledBeside(const std::filesystem::path& exe) {
    return exe.parent_path().parent_path() / "share" / "kickvane";
}

std::filesystem::path AssetRoot::Get() {
    if (!_override.empty()) return _override;
    std::error_code ec;
    // The link names the running program whatever the working directory; if it cannot be read, the
    // installed layout is skipped.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = InstalledBeside(exe);
        if (HoldsAssets(installed)) return installed;
    }
#ifdef KV_ASSET_DIR
    return KV_ASSET_DIR;
#else
    return {};
#endif
}

void AssetRoot::Override(std::filesystem::path dir) { _override = std::move(dir); }

}  // namespace engine
