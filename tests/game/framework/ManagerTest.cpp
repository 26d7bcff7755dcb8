/*
 * Checks the hub object that carries the game's managers, and the asset load that prepares them.
 * Asking for the Manager instance builds the hub in the test world; LoadAssetsAsync then runs as a
 * task that needs frames to finish. The load fetches the scene table, makes the two loading
 * indicators and hands them to the managers that show them. Assets therefore have to be in the
 * catalogue before the load starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game/data/PlayerPrefManager.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/Manager.h"
#include "game/framework/SceneManager.h"
#include "game/framework/WorkerManager.h"
#include "game/net/RequestManager.h"
#include "game/services/AudioManager.h"
#include "tests/game/framework/HubTestWorld.h"

namespace {

using Tromlet::Manager;

class ManagerTest : public HubTestWorld {
protected:
    // Puts the two indicator templates and the scene table in the catalogue. The templates are
    // built by code and need no file, so their entries have no path, while the table is written to
    // disk as JSON.
    void AddLoadingTemplates() {
        for (const char* address : {"LoadingFront", "LoadingBack"}) {
            world->RegisterTemplate(address,
                                    [](engine::SceneObject& root) { root.GetScene().Create("Spinner", &root); });
            loader->AddEntry(address, "template");
        }
        AddAsset("SceneData", "SceneData", "data/SceneData.json", R"({"Data": [{"Scene": 1, "ShowLoading": true}]})");
    }
};

TEST_F(ManagerTest, TheHubAddsItsTenManagersInOrderOnItsOwnObject) {
    Manager* hub = Manager::GetInstance();
    std::vector<std::string> classes;
    for (auto& component : hub->Owner().Components()) classes.push_back(component->TypeName());
    // The hub is itself a component of the object, so it comes first and the ten managers follow.
    // Adding or moving a manager means changing this list.
    EXPECT_EQ(classes, (std::vector<std::string>{
                           "Tromlet.Manager", "Tromlet.AddressableManager", "Tromlet.SceneManager",
                           "Tromlet.PopupManager", "Tromlet.RequestManager", "Tromlet.PlayerPrefManager",
                           "Tromlet.LoginManager", "Tromlet.AudioManager", "Tromlet.TutorialManager",
                           "Tromlet.AdsManager", "Tromlet.WorkerManager"}));
    EXPECT_EQ(hub->Worker.Get(), Tromlet::WorkerManager::Worker.Get());
    // Finding the same child from both owners shows that the audio manager sits on the hub's
    // object.
    EXPECT_EQ(hub->Audio->Owner().Find("Audio Controller"), hub->Owner().Find("Audio Controller"));
    EXPECT_EQ(&hub->Owner().GetScene(), &world->KeptScene());

    // Three silent players on the audio object, in the order of their kinds.
    engine::SceneObject* controller = hub->Owner().Find("Audio Controller");
    ASSERT_NE(controller, nullptr);
    auto players = controller->GetAll<engine::AudioPlayer>();
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[0], hub->Audio->Player(Tromlet::Enum::AudioSource::OneShot));
    EXPECT_EQ(players[2], hub->Audio->Player(Tromlet::Enum::AudioSource::BGM));
    for (auto* player : players) {
        EXPECT_EQ(player->Volume(), 0.0f);
        EXPECT_FALSE(player->PlayOnStart());
    }
}

TEST_F(ManagerTest, LoadAssetsMakesTheIndicatorsAndHandsTheFrontOneOver) {
    AddLoadingTemplates();
    Manager* hub = Manager::GetInstance();
    auto task = hub->LoadAssetsAsync();
    RunUntilDone(task);
    EXPECT_TRUE(task.Result());

    engine::SceneObject* front = hub->FrontLoading.Get();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->Name(), "LoadingFront");
    EXPECT_EQ(front->Parent(), &hub->Owner());
    EXPECT_FALSE(front->ActiveSelf());
    // The scene and request managers hold the same front indicator as the hub, not copies of their
    // own.
    EXPECT_EQ(hub->Scene->LoadingObject(), front);
    EXPECT_EQ(hub->Request->FrontLoading(), front);
    ASSERT_NE(hub->Request->BackLoading(), nullptr);
    EXPECT_FALSE(hub->Request->BackLoading()->ActiveSelf());
    ASSERT_NE(hub->Scene->Table(), nullptr);
    EXPECT_TRUE(hub->Scene->Table()->Dictionary.at(Tromlet::Enum::Scene::Game));
}

TEST_F(ManagerTest, AFailingStepEndsTheLoadAndTheLaterStepsDoNotRun) {
    AddLoadingTemplates();
    // Registered again after the helper, so that this throwing builder takes the place of the
    // working one. The front indicator can still be made.
    loader->AddEntry("LoadingBack", "template");
    world->RegisterTemplate("LoadingBack", [](engine::SceneObject&) { throw std::runtime_error("no spinner"); });
    Manager* hub = Manager::GetInstance();
    // Has to exist before the load starts, or early messages would be missed.
    engine::LogCapture log;
    auto task = hub->LoadAssetsAsync();
    RunUntilDone(task);
    // A task that failed still counts as done; the exception comes out when its result is asked
    // for.
    EXPECT_THROW(task.Result(), std::runtime_error);
    // The scene table came before the failing step; the sounds and the hand-over after it.
    EXPECT_NE(hub->Scene->Table(), nullptr);
    EXPECT_EQ(hub->Scene->LoadingObject(), nullptr);
    // The catalogue has no MainBGM entry, so an attempt to load the sound would be expected to
    // leave this message. Its absence shows that the step was not reached.
    EXPECT_EQ(log.CountContaining("Operation Failed. Key: MainBGM"), 0);
}

}  // namespace
