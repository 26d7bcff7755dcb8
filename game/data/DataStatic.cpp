/*
 * Fills the game's shared tables one after another through the hub's asset loader, then hands out
 * the display face from the loaded fonts. Each load is awaited before the next one starts, so the
 * tables fill in a fixed order. A face asked for before the fonts are in comes back as null, and
 * the label keeps the face it has.
 */
#include "game/data/DataStatic.h"

#include "game/framework/AddressableManager.h"
#include "game/framework/HelperAssets.h"
#include "game/framework/HelperDevice.h"
#include "game/framework/Manager.h"

namespace Tromlet {
namespace {

// The enum value's name is part of the asset's address, so renaming a value means renaming its
// asset too.
std::string FontAddress(Enum::Font font) { return "Font_" + Enum::Name(font); }
std::string IconAddress(Enum::Icon icon) { return "Icon_" + Enum::Name(icon); }

}  // namespace

std::shared_ptr<engine::Font> DataStatic::DisplayFace() {
    DataStatic* data = Existing();
    if (!data) return nullptr;
    // Only a face that was found is kept, so an early miss is looked up again at the next call.
    if (!data->_displayFace) {
        auto found = data->FontData.find(Enum::Font::SuperMario256);
        if (found != data->FontData.end() && found->second) data->_displayFace = found->second->Font();
    }
    return data->_displayFace;
}

void DataStatic::UseDisplayFace(engine::Label& label) {
    if (std::shared_ptr<engine::Font> face = DisplayFace()) label.SetFont(std::move(face));
}

engine::Task<bool> DataStatic::InitializeAsync() {
    // The hub and its Addressable must already be set up when this runs.
    AddressableManager& addressable = *Manager::GetInstance()->Addressable;
    IsDeviceHasPlayServices = Helper::IsPlayServicesAvailable();

    engine::Task<std::shared_ptr<GameInitData>> init = addressable.LoadAssetAsync<GameInitData>("GameInitData");
    InitData = co_await init;
    if (InitData) InitData->Initialize();

    engine::Task<std::map<Enum::Font, std::shared_ptr<FontAsset>>> fonts =
        Helper::BuildDictionaryTypesFromEnumAsync<Enum::Font, FontAsset>(FontAddress);
    FontData = co_await fonts;
    engine::Task<std::map<Enum::Icon, std::shared_ptr<PictureAsset>>> icons =
        Helper::BuildDictionaryTypesFromEnumAsync<Enum::Icon, PictureAsset>(IconAddress);
    IconSpriteData = co_await icons;

    engine::Task<std::shared_ptr<ItemShopData>> shop = addressable.LoadAssetAsync<ItemShopData>("ItemShopData");
    itemShopData = co_await shop;
    co_return true;
}

}  // namespace Tromlet
