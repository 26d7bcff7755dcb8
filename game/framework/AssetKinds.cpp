/*
 * Hands the loader one decoder for each kind name, with the choice of picture decoder left to the
 * caller through the shelf argument.
 */
#include "game/framework/AssetKinds.h"

#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "game/data/GameInitData.h"
#include "game/data/ItemShopData.h"
#include "game/framework/FontAsset.h"
#include "game/framework/PictureAsset.h"
#include "game/framework/PictureShelf.h"
#include "game/framework/SceneData.h"

namespace Tromlet {

// A null shelf is allowed; pictures then go through PictureAsset::Decode.
void RegisterAssetKinds(engine::AssetLoader& loader, PictureShelf* shelf) {
    loader.RegisterDecoder(SceneData::KindName, &SceneData::Decode);
    loader.RegisterDecoder(GameInitData::KindName, &GameInitData::Decode);
    loader.RegisterDecoder(ItemShopData::KindName, &ItemShopData::Decode);
    // The game reads pictures and fonts as its own asset classes.
    if (shelf)
        loader.RegisterDecoder(PictureAsset::KindName, shelf->Decoder());
    else
        loader.RegisterDecoder(PictureAsset::KindName, &PictureAsset::Decode);
    loader.RegisterDecoder(FontAsset::KindName, &FontAsset::Decode);
    // Asked first so that a sound decoder already in place is kept; the other kinds are registered
    // without asking.
    if (!loader.HasDecoder(engine::AudioClip::KindName)) {
        loader.RegisterDecoder(engine::AudioClip::KindName, &engine::AudioClip::Decode);
    }
}

}  // namespace Tromlet
