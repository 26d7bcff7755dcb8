/*
 * Tests the manager that loads assets by address, keeps them in memory and makes scene objects
 * from templates. The first fixture puts one data file and one template in the loader's catalogue
 * and drives the manager through Load and Instantiate, which run frames until the task ends. The
 * loader's hold and release counts show when the manager really goes to it. The second fixture
 * loads one asset per enumeration value through the helper functions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Log.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/HelperAssets.h"
#include "game/framework/Manager.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using Tromlet::AddressableManager;

class AddressableManagerTest : public HubTestWorld {
protected:
    void SetUp() override {
        // The base set-up has to run first, as the lines below already use the loader and the
        // world.
        HubTestWorld::SetUp();
        Write("data/GameInitData.json", R"({"AudioTypeData": []})");
        loader->AddEntry("GameInitData", "data", "data/GameInitData.json");
        // The child named Title lets a test tell that the template's builder ran. The template is
        // made by code, so its catalogue entry names no file.
        world->RegisterTemplate("PopupInfo", [](engine::SceneObject& root) { root.GetScene().Create("Title", &root); });
        loader->AddEntry("PopupInfo", "template");
        addressable = &world->CreateObject("Hub").Add<AddressableManager>();
    }

    // Task errors come out of Result, so a failed load can throw from this helper too.
    template <class T>
    std::shared_ptr<T> Load(const std::string& address) {
        auto task = addressable->LoadAssetAsync<T>(address);
        RunUntilDone(task);
        return task.Result();
    }
    engine::SceneObject* Instantiate(const std::string& address, engine::SceneObject* parent) {
        auto task = addressable->InstantiateAsync(address, parent);
        RunUntilDone(task);
        return task.Result();
    }

    // Points to a component on an object of the world and is set anew by SetUp for each test.
    AddressableManager* addressable = nullptr;
};

TEST_F(AddressableManagerTest, AnAddressIsReadOnceAndThenAnsweredFromMemory) {
    auto first = Load<engine::DataAsset>("GameInitData");
    ASSERT_NE(first, nullptr);
    // Started directly and not through Load, because running frames would hide whether the answer
    // was ready at once.
    auto second = addressable->LoadAssetAsync<engine::DataAsset>("GameInitData");
    // From memory the task is complete at once, without a frame.
    ASSERT_TRUE(second.IsDone());
    EXPECT_EQ(second.Result(), first);
    // The second request took no further hold on the asset, so a single release is enough to let
    // it go.
    EXPECT_EQ(loader->HoldCount("GameInitData"), 1);
}

TEST_F(AddressableManagerTest, AFailedLoadIsLoggedOnceAndAnswersNothingFromThenOn) {
    engine::LogCapture log;
    // The failure itself is remembered: the address counts as in memory with a null asset, so the
    // second request gives null without another try or log line.
    EXPECT_EQ(Load<engine::DataAsset>("NoSuchAsset"), nullptr);
    EXPECT_EQ(Load<engine::DataAsset>("NoSuchAsset"), nullptr);
    EXPECT_EQ(log.CountContaining("Operation Failed. Key: NoSuchAsset"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(addressable->IsInMemory("NoSuchAsset"));
}

TEST_F(AddressableManagerTest, AnAssetOfAnotherTypeFailsTheTaskEvenFromMemory) {
    ASSERT_NE(Load<engine::DataAsset>("GameInitData"), nullptr);
    // The request returns normally and the type error waits in the task until Result is called. A
    // missing asset differs: it gives null and does not throw.
    auto wrong = addressable->LoadAssetAsync<engine::TemplateAsset>("GameInitData");
    ASSERT_TRUE(wrong.IsDone());
    EXPECT_THROW(wrong.Result(), engine::AssetError);
}

TEST_F(AddressableManagerTest, InstancesAreNamedByAddressAndTheTemplateGoesWithTheLast) {
    engine::SceneObject& parent = world->CreateObject("Parent");
    engine::SceneObject* a = Instantiate("PopupInfo", &parent);
    engine::SceneObject* b = Instantiate("PopupInfo", &parent);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "PopupInfo");
    EXPECT_EQ(b->Name(), "PopupInfo");
    EXPECT_EQ(a->Parent(), &parent);
    EXPECT_NE(a->Find("Title"), nullptr);
    EXPECT_EQ(addressable->InstantiatedCount("PopupInfo"), 2u);

    // The count of instances falls from 2 to 1, so the template stays loaded. Releasing the second
    // brings it to 0, and only then is the template given back to the loader and the address
    // forgotten.
    addressable->Release(*a);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(loader->ReleaseCount("PopupInfo"), 0);
    EXPECT_TRUE(addressable->IsInMemory("PopupInfo"));

    addressable->Release(*b);
    EXPECT_EQ(loader->ReleaseCount("PopupInfo"), 1);
    EXPECT_FALSE(addressable->IsInMemory("PopupInfo"));
}

TEST_F(AddressableManagerTest, InstantiatingWithoutATemplateFailsAndReleasingAStrangerThrows) {
    engine::LogCapture log;
    auto task = addressable->InstantiateAsync("NoSuchTemplate", nullptr);
    RunUntilDone(task);
    // A load of a missing address answers null, but an instance cannot be made from nothing, so
    // here Result throws. The miss is still logged in the same way.
    EXPECT_THROW(task.Result(), engine::AssetError);
    EXPECT_EQ(log.CountContaining("Operation Failed. Key: NoSuchTemplate"), 1);

    // The object is destroyed before its name is looked up, so even a stranger goes.
    engine::SceneObject& stranger = world->CreateObject("Stranger");
    EXPECT_THROW(addressable->Release(stranger), std::invalid_argument);
    EXPECT_TRUE(stranger.IsDestroyed());
}

// The enumeration loads go through the hub's own asset manager.
class EnumerationLoadTest : public HubTestWorld {
protected:
    static std::string FontAddress(Tromlet::Enum::Font font) { return "Font_" + Tromlet::Enum::Name(font); }
};

TEST_F(EnumerationLoadTest, FontsAreAskedForInValueOrderAndMappedByValue) {
    Tromlet::Manager::GetInstance();
    engine::LogCapture log;
    auto task = Tromlet::Helper::BuildDictionaryTypesFromEnumAsync<Tromlet::Enum::Font, engine::DataAsset>(FontAddress);
    RunUntilDone(task);
    auto fonts = task.Result();
    EXPECT_EQ(fonts.size(), 3u);
    // Each font keeps its key with a null asset, so a caller must check the asset and not the key.
    for (auto& [font, asset] : fonts) EXPECT_EQ(asset, nullptr) << Tromlet::Enum::Name(font);

    // None is in the catalogue, so the misses are logged in the order the loads were asked for.
    std::vector<std::string> misses;
    // The prefix is 23 characters long, so the cut leaves just the address, such as Font_Calibri.
    for (auto& line : log.Lines())
        if (line.text.starts_with("Operation Failed. Key: ")) misses.push_back(line.text.substr(23));
    EXPECT_EQ(misses, (std::vector<std::string>{"Font_Calibri", "Font_Arial", "Font_SuperMario256"}));
}

TEST_F(EnumerationLoadTest, LoadedAssetsLineUpWithTheirValues) {
    for (const char* address : {"Font_Calibri", "Font_Arial", "Font_SuperMario256"}) {
        // An empty builder is enough, since the test reads only the asset's address.
        world->RegisterTemplate(address, [](engine::SceneObject&) {});
        loader->AddEntry(address, "template");
    }
    Tromlet::Manager::GetInstance();
    auto task = Tromlet::Helper::GetObjectTypesFromEnumAsync<Tromlet::Enum::Font, engine::TemplateAsset>(FontAddress);
    RunUntilDone(task);
    // The result is two lists that belong together by index: assets[i] was loaded for values[i].
    // The sizes are asserted first because the loop indexes both.
    auto [values, assets] = task.Result();
    ASSERT_EQ(values.size(), 3u);
    ASSERT_EQ(assets.size(), 3u);
    for (size_t i = 0; i < values.size(); ++i) {
        ASSERT_NE(assets[i], nullptr);
        EXPECT_EQ(assets[i]->Address(), FontAddress(values[i]));
    }
    EXPECT_EQ(values.front(), Tromlet::Enum::Font::Calibri);
}

}  // namespace
