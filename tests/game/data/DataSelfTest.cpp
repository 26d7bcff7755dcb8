/*
 * Checks how the player data owner, DataSelf, starts up, loads stored records, creates a new
 * player and merges a server profile. The fixture builds a hub over a small item catalogue and
 * hands that catalogue to DataStatic before any test runs. Tests then put User and Device records
 * into the hub's LocalSave, or leave them out, call the owner, and compare its members with what a
 * second, read-only LocalSave finds in the file. That comparison tells a record that was written
 * from one that is only in memory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/LocalSave.h"
#include "game/data/PlayerPrefManager.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/Manager.h"
#include "game/services/AudioManager.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using Tromlet::DataSelf;
using Tromlet::DeviceData;
using Tromlet::UserData;

// The player data owner over a small catalogue: balls at 0 and 100 dollars, one pitch, one trail,
// the pitch first on the list after the balls.
class DataSelfTest : public HubTestWorld {
protected:
    void SetUp() override {
        HubTestWorld::SetUp();
        world->AddSystem<engine::AudioSystem>(*world, std::make_unique<engine::SilentBackend>());
        // The itemtype picks the kind (0 ball, 1 pitch, 2 trail) and itemid counts from 0 within
        // that kind. Prices 0 and 100 therefore give ball flags {true, false}, 50 gives pitch
        // flags {false}, and 0 gives trail flags {true}.
        AddAsset("ItemShopData", "ItemShopData", "data/ItemShopData.json", R"({"dataArray": [
            {"itemtype": 0, "itemid": 0, "itemunlock": 0, "itemprice": 0},
            {"itemtype": 0, "itemid": 1, "itemunlock": 0, "itemprice": 100},
            {"itemtype": 1, "itemid": 0, "itemunlock": 0, "itemprice": 50},
            {"itemtype": 2, "itemid": 0, "itemunlock": 0, "itemprice": 0}]})");
        Write("text/English.json", R"({"Popup/Ok": "OK"})");
        // The parameter root hides the fixture's directory of the same name, so the lambda reaches
        // the directory through this->root.
        world->RegisterTemplate("Localization", [this](engine::SceneObject& root) {
            root.Add<engine::Localization>().SetDirectory((this->root / "text").string());
        });
        loader->AddEntry("Localization", "template");

        hub = Tromlet::Manager::GetInstance();
        auto shop = hub->Addressable->LoadAssetAsync<ItemShopData>("ItemShopData");
        RunUntilDone(shop);
        // A new player's unlock flags depend on the catalogue, so it has to be loaded and in place
        // before a test calls CreateUser.
        Tromlet::DataStatic::GetInstance()->itemShopData = shop.Result();
        self = DataSelf::GetInstance();
    }

    Tromlet::LocalSave& Save() { return *world->GetSystem<Tromlet::LocalSave>(); }
    // What a later run would read from the file.
    template <class T>
    std::optional<T> ReadBack(const std::string& key) {
        // The file as it is, read past the lock the hub's own save holds.
        engine::PrefStore::OpenOptions readOnly;
        readOnly.readOnly = true;
        Tromlet::LocalSave fresh(root / "data", readOnly);
        return fresh.Load<T>(key);
    }
    // A null argument leaves that record out, so a test chooses which of the two
    // LoadDataFromDevice will find.
    void Store(const UserData* user, const DeviceData* device) {
        if (user) Save().Save("User", user, true);
        if (device) Save().Save("Device", device, true);
    }

    Tromlet::Manager* hub = nullptr;
    DataSelf* self = nullptr;
};

TEST_F(DataSelfTest, InitializeMakesThePhraseLookupUnderTheOwner) {
    auto task = self->InitializeAsync();
    RunUntilDone(task);
    EXPECT_TRUE(task.Result());
    ASSERT_TRUE(self->Localization);
    // The lookup is made from the template registered in SetUp and hangs below the owner's object
    // in the scene.
    EXPECT_EQ(self->Localization->Owner().Parent(), &self->Owner());
    EXPECT_EQ(self->Localization->Get("Popup/Ok"), "OK");
    EXPECT_LT(world->GetTime().ScreenSleepTimeout(), 0);
}

TEST_F(DataSelfTest, AFirstStartFindsNothingAndANewPlayerIsStoredWithDefaults) {
    // With nothing stored, loading leaves both members empty instead of filling in defaults; that
    // is left to CreateUser.
    self->LoadDataFromDevice();
    EXPECT_FALSE(self->User);
    EXPECT_FALSE(self->Device);

    engine::LogCapture log;
    self->CreateUser("player@example.com");
    ASSERT_TRUE(self->User && self->Device);
    EXPECT_EQ(self->User->UserId, "player@example.com");
    // Entry n of each kind starts open when that kind's item n is free: the first pitch costs 50,
    // so it starts locked although the first row of the whole catalogue is free.
    EXPECT_EQ(self->User->IsBallUnlock, (std::vector<bool>{true, false}));
    EXPECT_EQ(self->User->isFieldUnlock, (std::vector<bool>{false}));
    EXPECT_EQ(self->User->isTrailUnlock, (std::vector<bool>{true}));
    EXPECT_EQ(self->Device->BGM, 1.0f);
    EXPECT_EQ(self->Device->Language, DeviceData::EnglishLanguage);
    EXPECT_EQ(hub->Audio->Player(Tromlet::Enum::AudioSource::BGM)->Volume(), 1.0f);

    EXPECT_EQ(log.CountContaining("CREATE NEW USER. {"), 1);
    // The log line shows the new record as text, but the player's id must not appear in it.
    EXPECT_FALSE(log.Contains("player@example.com"));

    // The device record was written at once, and the player record with it.
    EXPECT_EQ(ReadBack<DeviceData>("Device"), self->Device);
    EXPECT_EQ(ReadBack<UserData>("User"), self->User);
}

TEST_F(DataSelfTest, StoredDeviceSettingsWithoutAPlayerAreReplacedByANewPlayer) {
    DeviceData stored;
    stored.SetDefault();
    stored.BGM = 0.2f;
    stored.ServerToken = "stale";
    Store(nullptr, &stored);

    self->LoadDataFromDevice();
    EXPECT_FALSE(self->User);
    ASSERT_TRUE(self->Device);
    EXPECT_EQ(self->Device->BGM, 0.2f);

    self->CreateUser("");
    EXPECT_EQ(self->Device->BGM, 1.0f);
    EXPECT_EQ(self->Device->ServerToken, "");
    EXPECT_EQ(ReadBack<DeviceData>("Device")->BGM, 1.0f);
}

// The reverse case: the player is kept and only the missing half is filled in. The 420 dollars
// show that the stored player was loaded and not replaced by a new one.
TEST_F(DataSelfTest, AStoredPlayerWithoutDeviceSettingsGetsTheDefaultsStoredAtOnce) {
    UserData stored("", {});
    stored.TotalDollar = 420;
    Store(&stored, nullptr);

    self->LoadDataFromDevice();
    ASSERT_TRUE(self->User);
    EXPECT_EQ(self->User->TotalDollar, 420);
    ASSERT_TRUE(self->Device);
    DeviceData defaults;
    defaults.SetDefault();
    EXPECT_EQ(*self->Device, defaults);
    EXPECT_EQ(ReadBack<DeviceData>("Device"), defaults);
}

// A profile with just three members, named as in UserData. What it does not carry has to survive
// the merge.
struct ServerUser {
    std::string UserId;
    int32_t TutorialStatus = 0;
    int64_t LastPlaySeconds = 0;
};

TEST_F(DataSelfTest, TheServerProfileKeepsTheLocalProgress) {
    self->CreateUser("");
    self->User->TotalDollar = 900;
    self->User->Dribble = 33;
    // Ball 1 costs 100 and starts locked. Opening it by hand tells kept flags {true, true} from
    // flags worked out again from the catalogue, {true, false}.
    self->User->IsBallUnlock[1] = true;

    self->SetUserDataFromServer(ServerUser{"server-id", 1, 1700000000});
    EXPECT_EQ(self->User->UserId, "server-id");
    EXPECT_EQ(self->User->TutorialStatus, 1);
    EXPECT_EQ(self->User->LastPlaySeconds, 1700000000);
    EXPECT_EQ(self->User->TotalDollar, 900);
    EXPECT_EQ(self->User->Dribble, 33);
    EXPECT_EQ(self->User->IsBallUnlock, (std::vector<bool>{true, true}));
    // The 900 dollars and the other changes were made in memory only, so finding them in the file
    // shows that the merge stores the whole record.
    EXPECT_EQ(ReadBack<UserData>("User"), self->User);
}

}  // namespace
