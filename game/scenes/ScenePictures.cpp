/*
 * Turns a catalogue address into a sprite for code that builds scenes. The address is looked up in
 * the asset loader's catalogue, the entry's path is joined to the loader's root, and the file
 * comes from the world's shelf or is read directly. An unknown address or a failed read ends in a
 * logged error and an empty sprite.
 */
#include "game/scenes/ScenePictures.h"

#include <exception>
#include <filesystem>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/PictureAsset.h"
#include "game/framework/PictureShelf.h"

namespace Tromlet {

std::shared_ptr<PictureAsset> ReadScenePicture(engine::World& world, const std::string& path) {
    if (auto* shelf = world.GetSystem<PictureShelf>()) return shelf->Get(path);
    return PictureAsset::ReadFile(path);
}

engine::Sprite ScenePicture(engine::World& world, const std::string& address) {
    auto* loader = world.GetSystem<engine::AssetLoader>();
    // A world with no loader gives a null entry, so the check below also guards the later use of
    // loader->Root().
    const engine::CatalogueEntry* entry = loader ? loader->Catalogue().Find(address) : nullptr;
    if (!entry || entry->kind != PictureAsset::KindName) {
        engine::Log::Error("The picture '" + address + "' is not in the asset catalogue");
        return {};
    }
    try {
        auto picture = ReadScenePicture(world, (std::filesystem::path(loader->Root()) / entry->path).string());
        return picture->GetSprite();
    } catch (const std::exception& e) {
        engine::Log::Error("The picture '" + address + "' did not load: " + e.what());
        return {};
    }
}

}  // namespace Tromlet
