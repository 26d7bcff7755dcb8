#pragma once

namespace engine {
class AssetLoader;
}

namespace Tromlet {

class PictureShelf;

// Teaches the loader the kinds of asset the game reads: its data tables ("SceneData",
// "GameInitData", "ItemShopData"), pictures and fonts as the game's own asset classes, and sounds
// where the audio module has not registered its decoder already. With a shelf, loads of one
// picture file share one picture with each other and with the scene builders.
void RegisterAssetKinds(engine::AssetLoader& loader, PictureShelf* shelf = nullptr);

}  // namespace Tromlet
