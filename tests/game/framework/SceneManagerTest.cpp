/*
 * Checks the scene table and the scene switcher that reads it. The table says for each scene
 * whether the loading indicator is shown, and gives the least time it stays up. The switcher looks
 * the scene up, shows the indicator if asked, pauses the music, loads in the background and runs a
 * callback at the end. The fixture builds a complete hub with two scenes, and the tests count
 * frames to measure how long a change takes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "game/data/DataStatic.h"
#include "game/data/GameInitData.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/Manager.h"
#include "game/framework/SceneData.h"
#include "game/framework/SceneManager.h"
#include "game/services/AudioManager.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using Tromlet::Enum;
using Tromlet::SceneData;

// Decode returns a pointer to a more general type. The cast is not checked at run time, which is
// sound only because SceneData's own decoder made the object.
std::shared_ptr<SceneData> DecodeTable(const std::string& text) {
    return std::static_pointer_cast<SceneData>(SceneData::Decode("SceneData.json", {text.begin(), text.end()}));
}

TEST(SceneDataTest, ALaterEntryForTheSameSceneWins) {
    auto table = DecodeTable(R"({"Data": [{"Scene": 1, "ShowLoading": true}, {"Scene": 0, "ShowLoading": true},
                                          {"Scene": 1, "ShowLoading": false}]})");
    // Data keeps the three entries as written, while Dictionary has one per scene. Game is given
    // twice, and its later false replaces the true.
    EXPECT_EQ(table->Data.size(), 3u);
    EXPECT_EQ(table->Dictionary.size(), 2u);
    EXPECT_FALSE(table->Dictionary.at(Enum::Scene::Game));
    EXPECT_TRUE(table->Dictionary.at(Enum::Scene::Splash));
    EXPECT_EQ(table->LoadingTimeMin, 2.0f);  // the default when the table leaves it out
}

TEST(SceneDataTest, ABadTableIsRefusedWithTheMemberNamed) {
    EXPECT_THROW(DecodeTable("[]"), std::runtime_error);
    try {
        // The list is well formed but its scene has the wrong type, so the error has to name the
        // member it was reading.
        DecodeTable(R"({"Data": [{"Scene": "Game"}]})");
        FAIL() << "a scene given as text was read";
    } catch (const engine::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("Data"), std::string::npos) << e.what();
    }
}

// A hub whose scene switcher has its table, over two scenes; the game scene takes half a second
// to load in the background.
class SceneManagerTest : public HubTestWorld {
protected:
    // In frames, not seconds: 30 at 60 frames a second is half a second, well below the table's
    // two-second minimum, so the tests can tell which of the two decided the length.
    static constexpr int kLoadFrames = 30;

    void SetUp() override {
        HubTestWorld::SetUp();
        engine::WorldOptions options;
        options.backgroundLoadFrames = kLoadFrames;
        // Replaces the world made by the base, together with its loader and save. Systems, scenes
        // and assets therefore have to be added after this line, and the hub asked for after that.
        MakeWorld(options);
        silent = world->AddSystem<engine::AudioSystem>(*world, std::make_unique<engine::SilentBackend>())
                     .BackendAs<engine::SilentBackend>();
        world->RegisterScene(0, "Splash", [](engine::Scene&) {});
        world->RegisterScene(1, "Game", [this](engine::Scene& scene) {
            scene.Create("Pitch");
            ++gameScenesBuilt;
        });
        AddAsset("SceneData", "SceneData", "data/SceneData.json",
                 R"({"Data": [{"Scene": 0, "ShowLoading": false}, {"Scene": 1, "ShowLoading": true}],
                     "LoadingTimeMin": 2})");
        AddAsset("GameInitData", "GameInitData", "data/GameInitData.json",
                 R"({"AudioTypeData": [{"AudioSource": 2, "Sounds": [0]}]})");
        AddAsset("MainBGM", "sound", "sounds/MainBGM.wav", SilentWav(1));
        world->LoadScene(0);

        hub = Tromlet::Manager::GetInstance();
        auto table = hub->Scene->LoadAssetAsync(*hub->Addressable);
        RunUntilDone(table);
        auto init = hub->Addressable->LoadAssetAsync<Tromlet::GameInitData>("GameInitData");
        RunUntilDone(init);
        // Set before the audio manager loads, so that the table of sounds per player is already in
        // place.
        Tromlet::DataStatic::GetInstance()->InitData = init.Result();
        auto audio = hub->Audio->LoadAssetAsync(*hub->Addressable);
        RunUntilDone(audio);

        // Made in the kept scene so that it survives the changes of scene it is shown for.
        loading = &world->KeptScene().Create("Loading");
        loading->SetActive(false);
        hub->Scene->SetLoadingObject(loading);
    }

    // Frames from the change until its callback has run; the current scene changes only at the end.
    int FramesUntilCallback(Enum::Scene next) {
        bool done = false;
        hub->Scene->ChangeScene(next, [&] { done = true; });
        int frames = 0;
        // The limit stops a change that never finishes from hanging the test; the caller then gets
        // 1000, far from the count it expects.
        while (!done && frames < 1000) {
            world->Frame(1.0f / 60);
            ++frames;
            if (!done) {
                // Splash is written in, so this helper suits only a switcher that still counts
                // Splash as its current scene.
                EXPECT_EQ(hub->Scene->CurrentScene(), Enum::Scene::Splash);
            }
        }
        return frames;
    }

    Tromlet::Manager* hub = nullptr;
    engine::SceneObject* loading = nullptr;
    engine::SilentBackend* silent = nullptr;
    int gameScenesBuilt = 0;
};

TEST_F(SceneManagerTest, TheIndicatorKeepsAChangeUpForTheMinimumTime) {
    bool shownDuringChange = false;
    hub->Scene->ChangeScene(Enum::Scene::Game, nullptr);
    // Read before any frame has run: the indicator is up as soon as ChangeScene returns.
    shownDuringChange = loading->ActiveSelf();
    EXPECT_TRUE(shownDuringChange);
    // The builder has not run yet, so the load really is left to later frames.
    EXPECT_EQ(gameScenesBuilt, 0);
    int frames = 0;
    while (hub->Scene->CurrentScene() != Enum::Scene::Game && frames < 1000) {
        world->Frame(1.0f / 60);
        ++frames;
    }
    // Two seconds at 60 frames a second, although the scene was ready after half a second.
    EXPECT_NEAR(frames, 120, 4);
    EXPECT_EQ(gameScenesBuilt, 1);
    EXPECT_FALSE(loading->ActiveSelf());
    EXPECT_NE(world->FindObject("Pitch"), nullptr);
}

TEST_F(SceneManagerTest, WithoutTheIndicatorTheSceneComesAsSoonAsItIsReady) {
    // Loads through the world and not the switcher, whose own record stays at Splash. That lets
    // the helper's check hold while Splash is loaded again.
    world->LoadScene(1);
    int frames = FramesUntilCallback(Enum::Scene::Splash);
    // Splash has ShowLoading false, so the two-second minimum does not apply and the load alone
    // sets the length.
    EXPECT_NEAR(frames, kLoadFrames, 4);
    EXPECT_EQ(hub->Scene->CurrentScene(), Enum::Scene::Splash);
    EXPECT_FALSE(loading->ActiveSelf());
}

TEST_F(SceneManagerTest, TheMusicIsPausedAndOnlyTheLastCallbackRuns) {
    engine::AudioPlayer* music = hub->Audio->GetAudioSource(Enum::Sound::MainBGM);
    music->Play();
    ASSERT_TRUE(music->IsPlaying());

    std::vector<std::string> ran;
    hub->Scene->ChangeScene(Enum::Scene::Game, [&] { ran.push_back("first"); });
    EXPECT_TRUE(music->IsPaused());
    hub->Scene->ChangeScene(Enum::Scene::Game, [&] { ran.push_back("second"); });
    // Enough for two changes of about 120 frames one after the other, so the first callback had
    // time to run if it had been kept.
    Frames(400);
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
}

TEST_F(SceneManagerTest, AnUnlistedSceneFailsBeforeAnythingChanges) {
    // The table has no scene 7, and the lookup throws before the indicator is shown or a load
    // begun.
    EXPECT_THROW(hub->Scene->ChangeScene(static_cast<Enum::Scene>(7), [] {}), std::out_of_range);
    EXPECT_FALSE(loading->ActiveSelf());
    Frames(5);
    EXPECT_EQ(hub->Scene->CurrentScene(), Enum::Scene::Splash);
}

}  // namespace
