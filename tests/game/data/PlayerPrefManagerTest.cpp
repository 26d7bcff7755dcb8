#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "DataTestDir.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/storage/PrefStore.h"
#include "game/data/DataSelf.h"
#include "game/data/DeviceData.h"
#include "game/data/Encryption.h"
#include "game/data/LocalSave.h"
#include "game/data/PlayerPrefManager.h"
#include "game/data/UserData.h"
#include "game/framework/Manager.h"
#include "game/framework/Singleton.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;
using Tromlet::DeviceData;
using Tromlet::Encryption;
using Tromlet::LocalSave;
using Tromlet::PlayerPrefManager;
using Tromlet::UserData;

class PlayerPrefManagerTest : public DataTestDir {
protected:
    void SetUp() override {
        DataTestDir::SetUp();
        world = std::make_unique<engine::World>();
        world->AddSystem<LocalSave>(dir);
        prefs = &world->CreateObject("Manager").Add<PlayerPrefManager>();
    }
    void TearDown() override {
        world.reset();
        // A world that shuts down with singletons in it marks the application as quitting.
        Tromlet::Singleton<>::Quitting = false;
        DataTestDir::TearDown();
    }

    engine::PrefStore& Store() { return prefs->Storage().Store(); }
    // What a fresh start of the game would find on disk.
    // The file as it is now, read past the lock the running game holds.
    PrefStore StoreOnDisk() const {
        PrefStore disk;
        PrefStore::OpenOptions readOnly;
        readOnly.readOnly = true;
        disk.Open(dir / PrefStore::FileName, readOnly);
        return disk;
    }
    std::vector<std::string> SetAsideFiles(const std::string& key) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::string name = entry.path().filename();
            if (name.rfind(key + ".unreadable-", 0) == 0) names.push_back(name);
        }
        return names;
    }

    static UserData SomePlayer() {
        UserData user("someone", {2, 1, 1, {{ItemType::Ball, 0, 0}, {ItemType::Ball, 1, 100}, {ItemType::Field, 0, 0},
                                            {ItemType::Trail, 0, 0}}});
        user.TotalDollar = 1234;
        user.Dribble = 77;
        return user;
    }

    std::unique_ptr<engine::World> world;
    PlayerPrefManager* prefs = nullptr;
};

TEST_F(PlayerPrefManagerTest, KeysAreTheTypeNamesWithoutData) {
    EXPECT_EQ(PlayerPrefManager::GetKey<UserData>(), "User");
    EXPECT_EQ(PlayerPrefManager::GetKey<DeviceData>(), "Device");
    EXPECT_EQ(&prefs->Storage(), world->GetSystem<LocalSave>());
}

TEST_F(PlayerPrefManagerTest, SavingTwiceStoresTwoTextsThatReadBackEqual) {
    const UserData user = SomePlayer();
    prefs->SaveTable(user, false);
    const std::string first = Store().GetString("User");
    prefs->SaveTable(user, false);
    const std::string second = Store().GetString("User");
    EXPECT_NE(first, second);
    EXPECT_EQ(engine::RecordFromText<UserData>(Encryption::Decrypt(first)), user);
    EXPECT_EQ(engine::RecordFromText<UserData>(Encryption::Decrypt(second)), user);
    EXPECT_EQ(prefs->LoadTable<UserData>(), user);
}

TEST_F(PlayerPrefManagerTest, OnlyIsSaveWritesTheStoreToDisk) {
    prefs->SaveTable(SomePlayer(), false);
    EXPECT_FALSE(StoreOnDisk().HasKey("User"));

    DeviceData device;
    device.SetDefault();
    device.IsConsentData = true;
    EXPECT_TRUE(prefs->SaveTable(device, true));
    PrefStore disk = StoreOnDisk();
    EXPECT_TRUE(disk.HasKey("User"));  // the earlier entry goes with this write
    EXPECT_EQ(engine::RecordFromText<DeviceData>(Encryption::Decrypt(disk.GetString("Device"))), device);
}

TEST_F(PlayerPrefManagerTest, OnlyADeviceRecordStoredReadsAsNoPlayerAndThatDevice) {
    DeviceData device;
    device.SetDefault();
    device.BGM = 0.25f;
    prefs->SaveTable(device, true);
    EXPECT_EQ(prefs->LoadTable<UserData>(), std::nullopt);
    EXPECT_EQ(prefs->LoadTable<DeviceData>(), device);
}

TEST_F(PlayerPrefManagerTest, MissingMembersReadBackEmptyAndAnAbsentRecordReadsAsNone) {
    Store().SetString("User", Encryption::Encrypt(R"({"UserId":"u","TotalDollar":9,"Extra":[1,2]})"));
    std::optional<UserData> user = prefs->LoadTable<UserData>();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->TromletCoin, 0);
    EXPECT_EQ(user->TotalDollar, 9);

    prefs->SaveTable<UserData>(nullptr, false);
    EXPECT_EQ(Encryption::Decrypt(Store().GetString("User")), "null");
    EXPECT_EQ(prefs->LoadTable<UserData>(), std::nullopt);
}

TEST_F(PlayerPrefManagerTest, LiveRecordsAreTakenFromThePlayerDataOwner) {
    Tromlet::DataSelf* self = Tromlet::DataSelf::GetInstance();
    ASSERT_NE(self, nullptr);
    PlayerPrefManager& hubPrefs = *Tromlet::Manager::GetInstance()->PlayerPref;
    self->User = SomePlayer();
    EXPECT_TRUE(hubPrefs.SaveTable<UserData>(true));
    EXPECT_EQ(engine::RecordFromText<UserData>(Encryption::Decrypt(StoreOnDisk().GetString("User"))), SomePlayer());

    // No live device record yet: it is stored as none and reads back as none.
    EXPECT_TRUE(hubPrefs.SaveTable<DeviceData>(false));
    EXPECT_EQ(Encryption::Decrypt(Store().GetString("Device")), "null");
    self->Device.emplace().SetDefault();
    hubPrefs.SaveTable<DeviceData>(false);
    EXPECT_EQ(hubPrefs.LoadTable<DeviceData>(), self->Device);
}

TEST_F(PlayerPrefManagerTest, DefaultDeviceRecordIsStoredAndWrittenAtOnce) {
    prefs->SaveTable(SomePlayer(), true);
    DeviceData device = prefs->CreateDefaultDevice();
    DeviceData expected;
    expected.SetDefault();
    EXPECT_EQ(device, expected);
    EXPECT_EQ(engine::RecordFromText<DeviceData>(Encryption::Decrypt(StoreOnDisk().GetString("Device"))), expected);
}

// An entry that cannot be read is kept byte for byte, and the game goes on as if there were none.
TEST_F(PlayerPrefManagerTest, UnreadableEntriesAreSetAsideAndReadAsNone) {
    const std::string unreadable[] = {
        "definitely not base64",
        Encryption::EncryptWith("{\"UserId\":\"x\"}", "another pass phrase", Encryption::Generate256BitsOfRandomEntropy(),
                                Encryption::Generate256BitsOfRandomEntropy()),
        Encryption::Encrypt("{\"UserId\": truncated"),
        Encryption::Encrypt("[1,2,3]"),
        Encryption::Encrypt(R"({"TotalDollar":"not a number"})"),
        // It decrypts, but it is the device record (or no record at all), not a player's.
        Encryption::Encrypt(R"({"BGM":1.0,"SFX":1.0,"Language":10,"ServerToken":"","IsConsentData":null})"),
        Encryption::Encrypt("{}"),
    };
    std::set<std::string> seen;
    for (const std::string& text : unreadable) {
        Store().SetString("User", text);
        LogCapture log;
        EXPECT_EQ(prefs->LoadTable<UserData>(), std::nullopt);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("The stored User record cannot be read"));
        std::vector<std::string> files = SetAsideFiles("User");
        ASSERT_EQ(files.size(), seen.size() + 1);
        for (const std::string& name : files) {
            if (seen.insert(name).second) {
                EXPECT_EQ(ReadText(dir / name), text);
            }
        }
    }
    // The new player's record then takes the entry's place; the old text stays in its file.
    prefs->SaveTable(SomePlayer(), true);
    EXPECT_EQ(prefs->LoadTable<UserData>(), SomePlayer());
    EXPECT_EQ(SetAsideFiles("User").size(), std::size(unreadable));

    // The other way round too: the player record under the device's key.
    Store().SetString("Device", Encryption::Encrypt(engine::RecordToText(SomePlayer())));
    LogCapture log;
    EXPECT_EQ(prefs->LoadTable<DeviceData>(), std::nullopt);
    EXPECT_TRUE(log.Contains("The stored Device record cannot be read"));
    EXPECT_EQ(SetAsideFiles("Device").size(), 1u);
}

TEST_F(PlayerPrefManagerTest, WithoutAFileToCopyToTheTextStaysInTheStore) {
    Store().SetString("Device", "garbage");
    prefs->SaveTable(SomePlayer(), true);
    std::filesystem::remove_all(dir);  // no folder left to write into
    LogCapture log;
    EXPECT_EQ(prefs->LoadTable<DeviceData>(), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0].text;
    const std::string marker = "kept in the store as ";
    ASSERT_NE(line.find(marker), std::string::npos) << line;
    std::string sideKey = line.substr(line.find(marker) + marker.size());
    sideKey = sideKey.substr(0, sideKey.find(' '));
    EXPECT_EQ(sideKey.rfind("Device.unreadable-", 0), 0u) << sideKey;

    // The side entry goes to disk with the next write, next to the new device record.
    std::filesystem::create_directories(dir);
    prefs->CreateDefaultDevice();
    PrefStore disk = StoreOnDisk();
    EXPECT_EQ(disk.GetString(sideKey), "garbage");
    EXPECT_TRUE(disk.HasKey("Device"));
}

}  // namespace

namespace {

// Without a game secret nothing about a stored record is wrong: it must never be set aside, and
// nothing can be stored.
TEST_F(PlayerPrefManagerTest, WithoutAGameSecretAStoredRecordIsNeverSetAside) {
    ASSERT_TRUE(prefs->SaveTable(SomePlayer(), true));
    const std::string stored = Store().GetString("User");
    Tromlet::Const::GAME_SECRET.clear();
    EXPECT_THROW(prefs->LoadTable<UserData>(), Tromlet::NoGameSecretError);
    EXPECT_THROW(prefs->SaveTable(SomePlayer(), true), Tromlet::NoGameSecretError);
    EXPECT_EQ(SetAsideFiles("User"), std::vector<std::string>{});
    EXPECT_EQ(StoreOnDisk().GetString("User"), stored);
    Tromlet::Const::GAME_SECRET = kPassPhrase;
    EXPECT_EQ(prefs->LoadTable<UserData>(), SomePlayer());
}

// A normal end (the window closed, the exit question answered, a harness run's end) writes what
// was stored without an immediate write, as the platform's store does when an application quits.
TEST_F(PlayerPrefManagerTest, PendingEntriesReachTheFileWhenTheApplicationQuits) {
    prefs->SaveTable(SomePlayer(), false);
    ASSERT_FALSE(StoreOnDisk().HasKey("User"));
    world->Quit();
    EXPECT_EQ(engine::RecordFromText<UserData>(Encryption::Decrypt(StoreOnDisk().GetString("User"))), SomePlayer());
}

}  // namespace
