/*
 * Tests the decoders of the start-up and shop tables on small JSON texts, then the loading of all
 * static data in a test world. The decoder tests need no world. The DataStatic tests set up the
 * hub first, start InitializeAsync, run frames until the task is done and only then read the
 * singleton's members, which the task fills.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/data/DataStatic.h"
#include "game/data/GameInitData.h"
#include "game/data/ItemShopData.h"
#include "game/framework/AppServices.h"
#include "game/framework/HelperDevice.h"
#include "game/framework/Manager.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using Tromlet::Enum;
using Tromlet::GameInitData;

template <class T>
std::shared_ptr<T> Decode(const std::string& text) {
    return std::static_pointer_cast<T>(T::Decode("table.json", {text.begin(), text.end()}));
}

// Sound 0 stands under both players, and the earlier entry wins, so MainBGM gets 2, BGM. Shoot is
// sound 5 and is found only in the second entry. Play is in neither, and the lookup throws instead
// of picking a default.
TEST(GameInitDataTest, TheFirstEntryListingASoundNamesItsPlayer) {
    auto table = Decode<GameInitData>(R"({"AudioTypeData": [{"AudioSource": 2, "Sounds": [0]},
                                                           {"AudioSource": 1, "Sounds": [0, 5]}],
                                         "TutorialSectionStep": [3, 2], "TutorialExcludeStepArray": [1002]})");
    EXPECT_EQ(table->GetAudioType(Enum::Sound::MainBGM), Enum::AudioSource::BGM);
    EXPECT_EQ(table->GetAudioType(Enum::Sound::Shoot), Enum::AudioSource::SFX);
    EXPECT_THROW(table->GetAudioType(Enum::Sound::Play), std::out_of_range);
    EXPECT_EQ(table->TutorialSectionStep, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(table->TutorialExcludeStepArray, (std::vector<int32_t>{1002}));
}

TEST(ItemShopDataTest, RowsReadInOrderAndAMissingArrayIsEmpty) {
    auto shop = Decode<ItemShopData>(R"({"SheetName": "Shop", "dataArray": [
        {"itemtype": 2, "itemid": 4, "itemunlock": 3, "itemprice": 150}]})");
    EXPECT_EQ(shop->SheetName, "Shop");
    ASSERT_EQ(shop->dataArray.size(), 1u);
    const ItemShopDataData& row = shop->dataArray[0];
    EXPECT_EQ(row.ITEMTYPE(), ItemType::Trail);
    EXPECT_EQ(row.Itemid(), 4);
    EXPECT_EQ(row.ITEMUNLOCK(), ItemUnlock::TotalDribble);
    EXPECT_EQ(row.Itemprice(), 150);

    // An absent array and a null one both read as no rows, so callers can loop over the result
    // without a check.
    EXPECT_TRUE(Decode<ItemShopData>("{}")->dataArray.empty());
    EXPECT_TRUE(Decode<ItemShopData>(R"({"dataArray": null})")->dataArray.empty());
}

TEST(ItemShopDataTest, ARowOfNoKnownKindIsRefusedWithItsNumber) {
    try {
        // Rows count from 0, so the message must name the second row as row 1. Type 0 in the row
        // before it is valid and must not be blamed. FAIL is reached only if nothing was thrown;
        // an exception of another type leaves the test body and fails it as well.
        Decode<ItemShopData>(R"({"dataArray": [{"itemtype": 0}, {"itemtype": 3}]})");
        FAIL() << "an unknown item type was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("row 1"), std::string::npos) << e.what();
    }
}

class DataStaticTest : public HubTestWorld {};

TEST_F(DataStaticTest, InitializeFillsEveryTableAndKeepsGoingPastMissingAssets) {
    // This is the only table put in the catalogue, so every other load that InitializeAsync starts
    // must miss.
    AddAsset("ItemShopData", "ItemShopData", "data/ItemShopData.json",
             R"({"dataArray": [{"itemtype": 0, "itemid": 0, "itemunlock": 0, "itemprice": 0}]})");
    // The hub is set up before the log capture starts, so messages from its set-up are not counted
    // below.
    Tromlet::Manager::GetInstance();
    engine::LogCapture log;
    auto task = Tromlet::DataStatic::GetInstance()->InitializeAsync();
    RunUntilDone(task);
    // Missing assets do not turn the result to false; they show only as null members and log
    // lines.
    EXPECT_TRUE(task.Result());

    Tromlet::DataStatic* data = Tromlet::DataStatic::GetInstance();
    EXPECT_EQ(data->InitData, nullptr);
    // The maps keep one entry for each enumeration value even when its asset did not load, so
    // finding an entry does not mean that there is an asset.
    EXPECT_EQ(data->FontData.size(), 3u);
    EXPECT_EQ(data->IconSpriteData.size(), 1u);
    ASSERT_NE(data->itemShopData, nullptr);
    EXPECT_EQ(data->itemShopData->dataArray.size(), 1u);
    EXPECT_TRUE(data->IsDeviceHasPlayServices);
    // The game table, three fonts and the coin were missing.
    EXPECT_EQ(log.CountContaining("Operation Failed. Key: "), 5);
}

// The setting reaches the login and the home screen through one chain: the device facts of the
// settings, the helper's check, and the static data's flag taken at start-up.
TEST_F(DataStaticTest, ThePlayServicesCheckAnswersFromTheDeviceSetting) {
    struct Case {
        const char* settings;
        bool expected;
    } cases[] = {{R"({"device": {"hasPlayServices": false}})", false},
                 {R"({"device": {"hasPlayServices": true}})", true},
                 {R"({})", true}};
    // The third case pins the default: without the setting, the device counts as having the
    // services.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        MakeWorld({});
        // The settings have to be in the world before either question below. The helper reads them
        // directly, while the flag in DataStatic is taken during InitializeAsync and is checked
        // only after the task is done.
        world->AddSystem<Tromlet::AppServices>(engine::Settings::Parse(c.settings, "test"));
        EXPECT_EQ(Tromlet::Helper::IsPlayServicesAvailable(), c.expected);
        Tromlet::Manager::GetInstance();
        auto task = Tromlet::DataStatic::GetInstance()->InitializeAsync();
        RunUntilDone(task);
        EXPECT_EQ(Tromlet::DataStatic::GetInstance()->IsDeviceHasPlayServices, c.expected);
    }
}

}  // namespace
