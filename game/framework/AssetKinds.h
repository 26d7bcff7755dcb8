#pragma once

namespace engine {
class AssetLoader;
}

namespace Tromlet {

// Teaches the loader the kinds of asset the game reads: its data tables ("SceneData",
// "GameInitData", "ItemShopData"), pictures and fonts as the game's own asset classes, and sounds
// where the audio module has not registered its decoder already.
void RegisterAssetKinds(engine::AssetLoader& loader);

}  // namespace Tromlet
