// The whole game, headless, against the reference server on loopback: what a player sees from the
// splash to the game screen, what is stored, and what the log file never holds.
#ifdef KV_SERVER_BINARY

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessGame.h"
#include "LoginSteps.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/net/HttpSystem.h"
#include "game/data/DataSelf.h"
#include "game/data/LocalSave.h"
#include "game/framework/Const.h"
#include "game/framework/Manager.h"
#include "game/net/RequestManager.h"
#include "tests/server/ServerHarness.h"

namespace {

namespace fs = std::filesystem;
using Tromlet::DataSelf;

constexpr const char* kAccount = "scenario.player@example.com";

using kvtest::Occurrences;

class ServerScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvtest::WriteSettings(serverDir.Path(), secrets);
        std::ofstream(serverDir.Path() / "policy.txt") << "We keep your progress and nothing else.\n";
        logFile = serverDir.Path() / "game.log";
        ASSERT_TRUE(engine::Log::SetFile(logFile.string()));
    }
    void TearDown() override {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        engine::Log::SetFile("");
        engine::Log::SetConsole(true);
        // Later scenarios of this program play on the committed defaults again.
        Tromlet::Const::LoadSettings(scenario::DefaultSettings());
        if (server) server->Stop();
    }

    void StartServer(std::vector<std::string> args = {}) {
        server = std::make_unique<kvtest::ServerProcess>(serverDir.Path(), std::move(args));
        ASSERT_TRUE(server->Start()) << server->Failure();
    }

    // The game's settings for this server, as a player would write them; change edits them first.
    engine::Settings GameSettings(const std::function<void(engine::JsonValue&)>& change = {}) {
        std::ifstream defaults(fs::path(KV_ASSET_DIR) / "settings.default.json");
        engine::JsonValue json = engine::ParseJson(std::string(std::istreambuf_iterator<char>(defaults), {}));
        const std::string host = "http://127.0.0.1:" + std::to_string(server->Port());
        json["server"]["gameHost"] = host;
        json["server"]["contentHost"] = host;
        json["server"]["gameUsername"] = secrets.gameUsername;
        json["server"]["gamePassword"] = secrets.gamePassword;
        json["server"]["contentUsername"] = secrets.contentUsername;
        json["server"]["contentPassword"] = secrets.contentPassword;
        json["server"]["serverKey"] = secrets.serverKey;
        json["server"]["gameId"] = secrets.gameId;
        json["server"]["appId"] = "example.com";
        json["gamesService"]["idTokenKey"] = secrets.idTokenKey;
        json["gamesService"]["account"] = kAccount;
        if (change) change(json);
        fs::path file = serverDir.Path() / ("game-settings-" + std::to_string(++settingsFiles) + ".json");
        std::ofstream(file) << json.dump(2);
        return engine::Settings::LoadFile(file);
    }

    // Starts the game on dataDir and plays it to the game screen; the popups seen on the way.
    std::vector<std::string> PlayToGameScreen(const engine::Settings& settings, const fs::path& dataDir) {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
        world = std::make_unique<engine::World>();
        world->AddSystem<engine::Input>();
        scenario::AddSilentGameSystems(*world, dataDir);
        world->AddSystem<engine::HttpSystem>();
        games = &scenario::AddHeadlessGamesService(*world, dataDir, settings);
        Tromlet::RegisterGame(*world, settings);
        scenario::RunToGameScene(*world, [this] { Frame(); });
        std::vector<std::string> seen;
        EXPECT_TRUE(scenario::FinishLogin(*world, [this] { Frame(); }, 6000, &seen));
        return seen;
    }
    // A frame, with a moment for the server's answers to arrive.
    void Frame() {
        world->Workers().WaitIdle();
        world->Frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    void RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frame();
        EXPECT_TRUE(done());
    }

    // The count once it reaches what is expected, or after 5 s (see ServerProcess::LogWith).
    int Logged(const std::string& fragment, int expected) {
        return Occurrences(server->LogWith(fragment, expected), fragment);
    }

    DataSelf& Self() { return *DataSelf::GetInstance(); }

    // The records as a later start would read them equal the live ones; the log file holds no
    // secret of the run.
    // Without play services the consent taken as given is written with the record's next save.
    void ExpectSavedAndLogClean(const fs::path& dataDir, bool consentStoredLater = false) {
        // Read past the lock the running game's own save holds.
        engine::PrefStore::OpenOptions readOnly;
        readOnly.readOnly = true;
        Tromlet::LocalSave stored(dataDir, readOnly);
        EXPECT_EQ(stored.Load<Tromlet::UserData>("User"), Self().User);
        auto device = stored.Load<Tromlet::DeviceData>("Device");
        ASSERT_TRUE(device);
        if (consentStoredLater) {
            EXPECT_FALSE(device->IsConsentData.has_value());
            device->IsConsentData = true;
        }
        EXPECT_EQ(device, Self().Device);
        std::ifstream in(logFile);
        const std::string log((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(log.find("[SEND]"), std::string::npos);
        std::vector<std::string> secretsSeen = {kAccount, secrets.gamePassword, secrets.contentPassword,
                                                secrets.idTokenKey, secrets.serverKey};
        if (games->IsSignedIn()) secretsSeen.push_back(games->GetIdToken());
        if (Self().Device && !Self().Device->ServerToken.empty()) secretsSeen.push_back(Self().Device->ServerToken);
        for (const std::string& secret : secretsSeen) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }

    kvtest::TestSecrets secrets;
    kvtest::TempDir serverDir;
    kvtest::TempDir deviceA;
    kvtest::TempDir deviceB;
    std::unique_ptr<kvtest::ServerProcess> server;
    std::unique_ptr<engine::World> world;
    engine::GamesService* games = nullptr;
    fs::path logFile;
    int settingsFiles = 0;
};

TEST_F(ServerScenarioTest, ANewPlayerIsCreatedOnTheServerAndTheProfileFollowsThemToAnotherDevice) {
    StartServer();
    engine::Settings settings = GameSettings();
    EXPECT_EQ(PlayToGameScreen(settings, deviceA.Path()), std::vector<std::string>{"Consent"});
    EXPECT_EQ(Logged("user.create_profile error=0", 1), 1);
    EXPECT_EQ(Self().User->UserId, kAccount);
    EXPECT_FALSE(Self().Device->ServerToken.empty());
    EXPECT_TRUE(Self().Time.has_value());
    ExpectSavedAndLogClean(deviceA.Path());

    // The tutorial is finished on this device, and the server told.
    Self().FinishTutorial();
    RunUntil([&] { return Self().User->HasDoneTutorial(); });
    EXPECT_EQ(Logged("user.finish_tutorial error=0", 1), 1);

    // A second device: the server's profile is taken over, nothing created again.
    EXPECT_EQ(PlayToGameScreen(settings, deviceB.Path()), std::vector<std::string>{"Consent"});
    EXPECT_EQ(Logged("user.get_profile error=0", 1), 1);
    EXPECT_EQ(Occurrences(server->Log(), "user.create_profile"), 1);
    EXPECT_EQ(Self().User->UserId, kAccount);
    EXPECT_TRUE(Self().User->HasDoneTutorial());
    ExpectSavedAndLogClean(deviceB.Path());
}

TEST_F(ServerScenarioTest, AnExpiredTokenIsRenewedDuringPlayAndTheRequestRepeated) {
    StartServer({"--token-lifetime", "1", "--grace", "5"});
    EXPECT_EQ(PlayToGameScreen(GameSettings(), deviceA.Path()), std::vector<std::string>{"Consent"});
    const std::string first = Self().Device->ServerToken;
    ASSERT_FALSE(first.empty());
    // On a slow machine the token may already have been renewed during the login.
    const int renewalsBefore = Occurrences(server->Log(), "auth.refresh_token error=0");
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));

    int answer = -1;
    Tromlet::Manager::GetInstance()->Request->Post<Tromlet::UserReturnData>(
        Tromlet::Const::USER_FINISH_TUTORIAL, nullptr, [&](const Tromlet::UserReturnData& a) { answer = a.Error; });
    RunUntil([&] { return Occurrences(server->Log(), "user.finish_tutorial error=0") == 1; });
    // The caller had its 3002; the renewal stored the new token; the repeat went through.
    EXPECT_EQ(answer, 3002);
    EXPECT_EQ(Logged("auth.refresh_token error=0", renewalsBefore + 1), renewalsBefore + 1);
    EXPECT_NE(Self().Device->ServerToken, first);
    EXPECT_EQ(Tromlet::Manager::GetInstance()->Request->ServerToken(), Self().Device->ServerToken);
    EXPECT_FALSE(world->FindFirst<Tromlet::PopupInfo>()->IsPopupActive());
    ExpectSavedAndLogClean(deviceA.Path());
}

// The ways a login can go without the server's help: each ends on the game screen on local
// records, with at most one popup per kind of error.
TEST_F(ServerScenarioTest, WithoutTheServersHelpTheGameStillStartsOnItsLocalRecords) {
    struct Case {
        const char* situation;
        bool stopServer;
        std::function<void(engine::JsonValue&)> change;
        std::vector<std::string> popups;
        std::string userId;
    };
    const std::vector<Case> cases = {
        {"the server stopped", true, {}, {"No connection", "Consent"}, kAccount},
        {"wrong credentials", false, [](engine::JsonValue& j) { j["server"]["gamePassword"] = "not-the-password!!"; },
         {"No connection", "Consent"}, kAccount},
        {"no play services", false, [](engine::JsonValue& j) { j["device"]["hasPlayServices"] = false; },
         {"Google Play unavailable"}, ""},
        {"sign-in cancelled", false, [](engine::JsonValue& j) { j["gamesService"]["headlessOutcome"] = "cancelled"; },
         {"Not signed in", "Consent"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        kvtest::TempDir device;
        StartServer();
        engine::Settings settings = GameSettings(c.change);
        if (c.stopServer) server->Stop();
        EXPECT_EQ(PlayToGameScreen(settings, device.Path()), c.popups);
        EXPECT_EQ(Self().User->UserId, c.userId);
        EXPECT_EQ(Self().Device->ServerToken, "");
        EXPECT_TRUE(Self().Time.has_value());
        ExpectSavedAndLogClean(device.Path(), c.popups.size() == 1);
        if (!c.stopServer) {
            // Only the clock was asked of the server where no player could be named.
            EXPECT_EQ(Occurrences(server->Log(), "user.get_profile"), 0);
            server->Stop();
        }
        server.reset();
    }
}

}  // namespace

#endif
