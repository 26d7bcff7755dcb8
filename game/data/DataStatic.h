#pragma once
#include <map>
#include <memory>

#include "engine/core/Task.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "game/data/GameInitData.h"
#include "game/data/ItemShopData.h"
#include "game/framework/Enum.h"
#include "game/framework/FontAsset.h"
#include "game/framework/PictureAsset.h"
#include "game/framework/Singleton.h"

namespace Tromlet {

// The game's data that is the same for every player and never changes while it runs: the
// initialisation table, the fonts, the icons and the shop catalogue, all loaded by address.
class DataStatic : public Singleton<DataStatic> {
public:
    bool IsDeviceHasPlayServices = false;
    std::shared_ptr<GameInitData> InitData;
    // One entry per value; an entry whose asset did not load holds nothing.
    std::map<Enum::Font, std::shared_ptr<FontAsset>> FontData;
    std::map<Enum::Icon, std::shared_ptr<PictureAsset>> IconSpriteData;
    std::shared_ptr<ItemShopData> itemShopData;

    // Loads everything, each step after the last; true when done. A table, font or picture that
    // does not load is logged and left empty, and the steps after it still run.
    engine::Task<bool> InitializeAsync();

    // The display face, for titles and numbers (the text face is the labels' own): the
    // SuperMario256 entry's face, or none when it did not load or the data is not there.
    static std::shared_ptr<engine::Font> DisplayFace();
    // Puts label in the display face; a label stays in its face when there is none.
    static void UseDisplayFace(engine::Label& label);

private:
    std::shared_ptr<engine::Font> _displayFace;
};

}  // namespace Tromlet
