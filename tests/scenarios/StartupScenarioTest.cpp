#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "LoginSteps.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Persist.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/platform/Settings.h"
#include "engine/text/Localization.h"
#include "game/data/DataSelf.h"
#include "game/data/DataStatic.h"
#include "game/data/LocalSave.h"
#include "game/data/PlayerPrefManager.h"
#include "game/data/UserData.h"
#include "game/data/DeviceData.h"
#include "engine/storage/PrefStore.h"
#include "game/framework/GameScreen.h"
#include "game/framework/Manager.h"
#include "game/framework/SceneData.h"
#include "game/framework/SplashScreen.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupSelection.h"
#include "game/scenes/GameScenes.h"
#include "game/services/AudioManager.h"

namespace {

using Tromlet::Enum;

// The game started as the app starts it, headless: silent audio, a fresh data directory, the
// committed default settings and assets, 60 frames a second.
class StartupScenarioTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        dataDir = std::make_unique<scenario::TempDataDir>("kv-start");
        Tromlet::Singleton<>::Quitting = false;
        world = std::make_unique<engine::World>();
        auto keys = std::make_unique<engine::ScriptedInputSource>();
        // The raw pointer is taken before ownership moves to the input system, so tests can still
        // script key presses. It must not be used once the world is gone.
        script = keys.get();
        world->AddSystem<engine::Input>().AddSource(std::move(keys));
        silent = &scenario::AddSilentGameSystems(*world, dataDir->Path());
        scenario::AddHeadlessGamesService(*world, dataDir->Path());
        // Capturing starts before the game is registered, so errors logged during registration
        // also reach ErrorLines().
        log = std::make_unique<engine::LogCapture>();
        scenario::RegisterGameWithDefaults(*world);
    }
    void TearDown() override {
        // Opens the gate first: if a test ended early, a worker could still be looping in the held
        // decoder and would never finish while the world is torn down.
        if (release) release->store(true);
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        // The directory goes last, since the world was set up to work in it.
        dataDir.reset();
    }

    // One frame. The loads read on worker threads are let finish first, as a device keeps up with
    // a few small files in a sixtieth of a second; only a held load is not waited for.
    void Frame() {
        // Waiting for idle workers with the gate still closed would hang: the decoder waits for
        // release, and release is only set further down, after the frame has run.
        if (!release || release->load()) world->Workers().WaitIdle();
        world->Frame(kFrame);
        if (release && world->GetTime().GameTime() >= releaseAt) release->store(true);
    }
    // Takes an absolute world time, not a duration; a time already passed runs no frames. The
    // small tolerance keeps rounding in the summed sixtieths from costing an extra frame, so 0.5
    // from a fresh start is 30 frames.
    void RunTo(double seconds) {
        while (world->GetTime().GameTime() + 1e-6 < seconds) Frame();
    }

    // Seconds of world time until the game scene is the active one.
    double RunUntilGameScene(double limit = 20) {
        // Returns -1 if the limit passes without the game scene, which callers' time checks then
        // reject. On success the login has been played too, so the clock stands later than the
        // returned time.
        world->LoadScene(0);
        while (world->GetTime().GameTime() < limit) {
            Frame();
            if (world->ActiveScene().BuildIndex() == 1) {
                // Read before the login, whose frames would otherwise be counted as loading time.
                const double loadedAt = world->GetTime().GameTime();
                // A fresh player signs in and agrees to the data question.
                EXPECT_TRUE(scenario::FinishLogin(*world, [this] { Frame(); }));
                return loadedAt;
            }
            auto* splash = world->FindFirst<Tromlet::SplashScreen>();
            // The negative start value marks "not seen yet", so only the first frame on which the
            // splash reports done is recorded.
            if (splash && splash->IsDone() && chainDoneAt < 0) chainDoneAt = world->GetTime().GameTime();
        }
        return -1;
    }

    // Holds the scene table's decoding (and with it the start-up chain) until released.
    void SlowDownTheChainUntil(double seconds) {
        // The time is world time, compared in Frame(). The decoder keeps its own shared reference
        // to the flag, so the flag lives as long as either side needs it.
        release = std::make_shared<std::atomic<bool>>(false);
        releaseAt = seconds;
        auto gate = release;
        world->GetSystem<engine::AssetLoader>()->RegisterDecoder(
            Tromlet::SceneData::KindName, [gate](const std::string& path, std::vector<uint8_t> bytes) {
                while (!gate->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // Once released, the table is decoded as usual, so only the timing differs from a
                // normal start.
                return Tromlet::SceneData::Decode(path, std::move(bytes));
            });
    }

    std::vector<std::string> ErrorLines() const { return scenario::ErrorLines(*log); }

    std::unique_ptr<scenario::TempDataDir> dataDir;
    std::unique_ptr<engine::World> world;
    // This and the script pointer below are borrowed from the world's systems and are valid only
    // until the world is reset.
    engine::SilentBackend* silent = nullptr;
    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::LogCapture> log;
    // Null unless a test slows the chain; Frame() then waits for the workers every time.
    std::shared_ptr<std::atomic<bool>> release;
    double releaseAt = 0;
    double chainDoneAt = -1;
};

TEST_F(StartupScenarioTest, TheSplashFadesHoldsAndFadesOutIntoTheGameScene) {
    world->LoadScene(0);
    auto* splash = world->FindFirst<Tromlet::SplashScreen>();
    ASSERT_NE(splash, nullptr);
    auto alphas = [&] { return std::make_pair(splash->Background->Alpha(), splash->Logo->Alpha()); };

    RunTo(0.5);
    EXPECT_NEAR(alphas().first, 0.5f, 0.05f);
    EXPECT_EQ(alphas().second, 0.0f);
    // The log viewer stays awake for its key; what it shows is hidden.
    ASSERT_NE(world->FindObject("Reporter/View"), nullptr);
    EXPECT_FALSE(world->FindObject("Reporter/View")->ActiveSelf());
    RunTo(1.8);
    EXPECT_EQ(alphas().first, 1.0f);
    EXPECT_NEAR(alphas().second, 0.5f, 0.05f);
    RunTo(3.5);
    EXPECT_EQ(alphas(), std::make_pair(1.0f, 1.0f));
    EXPECT_TRUE(splash->IsDone());
    RunTo(4.5);
    EXPECT_NEAR(alphas().first, 0.5f, 0.05f);
    EXPECT_NEAR(alphas().second, 0.5f, 0.05f);
    EXPECT_EQ(world->ActiveScene().BuildIndex(), 0);
}

TEST_F(StartupScenarioTest, AQuickStartUpReachesTheGameSceneAfterFiveSecondsWithEverythingInPlace) {
    double loadedAt = RunUntilGameScene();
    // 1 s of background, 1.5 s of logo, 1.5 s held, 1 s of fade-out; the chain was done long before.
    EXPECT_NEAR(loadedAt, 5.0, 0.1);
    // The fade-out starts at 1 + 1.5 + 1.5 = 4 s, so a chain done before that does not lengthen
    // the splash.
    EXPECT_LT(chainDoneAt, 4.0);
    for (int i = 0; i < 10; ++i) Frame();

    Tromlet::Manager* hub = Tromlet::Manager::GetInstance();
    ASSERT_NE(hub, nullptr);
    // An exact count: adding or removing a component on the manager's object means changing this
    // number.
    EXPECT_EQ(hub->Owner().Components().size(), 11u);
    ASSERT_TRUE(hub->FrontLoading);
    EXPECT_FALSE(hub->FrontLoading->ActiveSelf());
    EXPECT_NE(hub->Popup->Canvas(), nullptr);
    for (Enum::Sound sound : Enum::Values<Enum::Sound>()) EXPECT_NE(hub->Audio->GetClip(sound), nullptr);

    Tromlet::DataStatic* data = Tromlet::DataStatic::GetInstance();
    ASSERT_NE(data->InitData, nullptr);
    for (auto& [font, asset] : data->FontData) EXPECT_NE(asset, nullptr) << Enum::Name(font);
    ASSERT_NE(data->IconSpriteData.at(Enum::Icon::TromletCoin), nullptr);
    ASSERT_NE(data->itemShopData, nullptr);
    EXPECT_EQ(data->itemShopData->dataArray.size(), 15u);

    Tromlet::DataSelf* self = Tromlet::DataSelf::GetInstance();
    ASSERT_TRUE(self->Localization);
    EXPECT_EQ(self->Localization->Get("Popup/Ok"), "OK");

    // The game screen has finished starting: the music loops and the indicator is down.
    auto* screen = dynamic_cast<Tromlet::GameScreen*>(Tromlet::ScreenBase::GetInstance());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsInitialize);
    EXPECT_FALSE(screen->UnitTest->ActiveSelf());
    engine::AudioPlayer* music = hub->Audio->Player(Enum::AudioSource::BGM);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_EQ(world->GetTime().TargetFrameRate(), 60);

    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(StartupScenarioTest, ASlowStartUpFadesOutAsSoonAsItFinishes) {
    // Eight seconds is well past the 4 s at which a quick start begins to fade out, so the splash
    // has to stay up waiting for the chain.
    SlowDownTheChainUntil(8.0);
    double loadedAt = RunUntilGameScene();
    // The chain ends a few frames after the held table is let go; the one-second fade-out follows.
    EXPECT_GT(chainDoneAt, 8.0);
    EXPECT_LT(chainDoneAt, 8.5);
    EXPECT_NEAR(loadedAt - chainDoneAt, 1.0, 0.05);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(StartupScenarioTest, BackOnTheHomeScreenAsksWhetherToLeaveAndYesQuits) {
    ASSERT_GT(RunUntilGameScene(), 0);
    RunTo(5.5);
    // Key presses are scheduled on unscaled time while RunTo() counts game time, so each press is
    // set relative to the current unscaled clock.
    double now = world->GetTime().UnscaledTime();
    script->PressKey(now + 0.1, engine::Key::Escape);
    RunTo(5.8);

    // Counts over all recorded calls, not just those after the press, so a close sound during the
    // login would also show up here.
    int closeSounds = 0;
    for (const auto& call : silent->Calls())
        if (call.kind == engine::AudioCallKind::PlayOnce && call.clip == "CloseButton") ++closeSounds;
    EXPECT_EQ(closeSounds, 1);
    ASSERT_EQ(Tromlet::PopupBase::PopupStack.size(), 1u);
    auto* question = world->FindFirst<Tromlet::PopupSelection>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(Tromlet::PopupBase::PopupStack[0].Get(), question);
    EXPECT_EQ(question->QuestionText->Text(), "Do you want to quit the game?");
    EXPECT_EQ(question->QuestionText->BestFitMaxSize(), 30);

    // A second press belongs to the open popup, which closes without asking again.
    script->PressKey(world->GetTime().UnscaledTime() + 0.1, engine::Key::Escape);
    RunTo(6.5);
    EXPECT_TRUE(Tromlet::PopupBase::PopupStack.empty());
    // Dismissing the question with the back key counts as staying in the game; only the confirm
    // button below requests the quit.
    EXPECT_FALSE(world->QuitRequested());

    script->PressKey(world->GetTime().UnscaledTime() + 0.1, engine::Key::Escape);
    RunTo(7.5);
    ASSERT_EQ(Tromlet::PopupBase::PopupStack.size(), 1u);
    // The pointer found for the first question is used again, which relies on the closed popup
    // being kept and shown again, not destroyed.
    question->ConfirmButton->Press();
    EXPECT_TRUE(world->QuitRequested());
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// A session whose saves cannot reach the disk (here a folder has taken the save's place) says so
// once, and each later save point tries again: the first that can write stores everything.
TEST_F(StartupScenarioTest, ASaveThatCannotBeWrittenIsToldOnceAndTriedAgainLater) {
    const std::filesystem::path store = dataDir->Path() / engine::PrefStore::FileName;
    std::filesystem::create_directories(store);
    std::vector<std::string> seen;
    scenario::RunToGameScene(*world, [this] { Frame(); });
    ASSERT_TRUE(scenario::FinishLogin(*world, [this] { Frame(); }, 1200, &seen));
    // The new player's records and the consent answer are each a failed save point; one popup.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Progress not saved"), 1);
    auto* save = world->GetSystem<Tromlet::LocalSave>();
    EXPECT_NE(save->SaveFailure().find("is a directory"), std::string::npos) << save->SaveFailure();
    auto* prefs = Tromlet::Manager::GetInstance()->PlayerPref.Get();
    EXPECT_FALSE(prefs->SaveTable<Tromlet::UserData>(true));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(Tromlet::PopupBase::PopupStack.empty());

    std::filesystem::remove(store);
    ASSERT_TRUE(prefs->SaveTable<Tromlet::DeviceData>(true));
    engine::PrefStore disk = engine::PrefStore::ReadOnly(store);
    EXPECT_TRUE(disk.HasKey("User"));
    EXPECT_TRUE(disk.HasKey("Device"));
}

// In a browser a save is kept only when the page's copy to IndexedDB commits, frames after the
// write. A copy the browser refused is told as a failed save, once, with the browser's reason.
TEST_F(StartupScenarioTest, ASaveTheBrowsersStoreRefusedLaterIsToldOnce) {
    scenario::RunToGameScene(*world, [this] { Frame(); });
    std::vector<std::string> seen;
    ASSERT_TRUE(scenario::FinishLogin(*world, [this] { Frame(); }, 1200, &seen));
    ASSERT_EQ(std::count(seen.begin(), seen.end(), "Progress not saved"), 0);
    auto* save = world->GetSystem<Tromlet::LocalSave>();
    ASSERT_EQ(save->SaveFailure(), "");

    const char* reason = "there is no room left for this site";
    engine::ReportPersisted(engine::Persisted().handed, reason);
    Frame();
    auto* info = world->FindFirst<Tromlet::PopupInfo>();
    ASSERT_TRUE(info && info->IsPopupActive());
    EXPECT_EQ(info->TitleText->Text(), "Progress not saved");
    EXPECT_NE(info->InfoText->Text().find(std::string("could not be kept in this browser (") + reason + ")"),
              std::string::npos)
        << info->InfoText->Text();
    EXPECT_EQ(save->SaveFailure(), reason);
    info->CloseButton->Press();
    for (int i = 0; i < 60; ++i) Frame();

    // Told once a run: a second refusal is noted in the log only.
    engine::ReportPersisted(engine::Persisted().handed, reason);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(Tromlet::PopupBase::PopupStack.empty());
}

}  // namespace
