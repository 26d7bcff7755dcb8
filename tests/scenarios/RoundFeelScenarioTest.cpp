#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "LoginSteps.h"

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/data/DataSelf.h"
#include "game/framework/ScreenBase.h"
#include "game/gameplay/AimLine.h"
#include "game/gameplay/FieldActors.h"
#include "game/gameplay/GoalEffect.h"
#include "game/gameplay/ShotOutcome.h"
#include "game/gameplay/TapArea.h"
#include "game/scenes/RoundScene.h"
#include "game/screens/HomeUI.h"

namespace {

// The whole game drawn at 540 x 960 with its own pictures: the aim under a finger, a save and a
// miss, each kept as a picture in the build folder for a person to look at.
class RoundFeelScenarioTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        dataDir = std::make_unique<scenario::TempDataDir>("kv-feel");
        Tromlet::Singleton<>::Quitting = false;
        world = std::make_unique<engine::World>();
        auto source = std::make_unique<engine::ScriptedInputSource>();
        touches = source.get();
        world->AddSystem<engine::Input>().AddSource(std::move(source));
        render = &world->AddSystem<engine::RenderSystem>(
            engine::RenderOptions{engine::RenderBackend::Offscreen, 540, 960});
        silent = &scenario::AddSilentGameSystems(*world, dataDir->Path());
        scenario::RegisterGameWithDefaults(*world);
        world->LoadScene(0);
        ASSERT_TRUE(scenario::FinishLogin(*world, [this] { Run(1); }));
        auto* data = Tromlet::DataSelf::GetInstance();
        if (!data->User) data->CreateUser("feel");
        data->User->TutorialStatus = 1;
        home = world->FindFirst<Tromlet::HomeUI>(true);
        tap = world->FindFirst<Tromlet::TapArea>(true);
        effect = world->FindFirst<Tromlet::GoalEffect>(true);
        aim = world->FindFirst<Tromlet::AimLine>(true);
        outcome = world->FindFirst<Tromlet::ShotOutcome>(true);
        home->HomeUIOn();
        Run(2);
        home->Play->Press();
        Run(30);
        ASSERT_TRUE(home->GameStart && tap->Enabled());
        // The keeper stands in the middle of his sway, so each shot meets what it was aimed at.
        auto* keeper = world->FindFirst<GoalKeeper>(true);
        keeper->speed = 0;
        keeper->rotY = 0;
        Run(2);
    }
    void TearDown() override {
        world.reset();
        Tromlet::Singleton<>::Quitting = false;
        dataDir.reset();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world->Frame(kFrame);
    }
    double Now() const { return world->GetTime().UnscaledTime(); }
    engine::Vec3 BallAt() { return tap->Ball->GetTransform().Position(); }
    engine::Vec3 GateAt() { return effect->GoalGate->GetTransform().Position(); }
    void PlaceBall(float x, float zFromLine) {
        auto* body = tap->Ball->Get<engine::RigidBody>();
        body->Teleport({GateAt().x + x, BallAt().y, GateAt().z + zFromLine});
        body->Stop();
        Run(2);
    }
    engine::Vec2 Behind(engine::Vec3 towards) {
        engine::Vec3 b = BallAt();
        engine::Vec3 d = engine::Vec3{towards.x - b.x, 0, towards.z - b.z}.Normalized();
        engine::Vec3 s = engine::Camera::Main(*world)->WorldToScreen(b - d * 0.55f);
        return {s.x, s.y};
    }
    void Shoot(const std::string& name) {
        EXPECT_TRUE(render->Screenshot(std::string(KV_BINARY_DIR) + "/round-" + name + ".png"));
    }

    std::unique_ptr<scenario::TempDataDir> dataDir;
    std::unique_ptr<engine::World> world;
    engine::ScriptedInputSource* touches = nullptr;
    engine::RenderSystem* render = nullptr;
    engine::SilentBackend* silent = nullptr;
    Tromlet::HomeUI* home = nullptr;
    Tromlet::TapArea* tap = nullptr;
    Tromlet::GoalEffect* effect = nullptr;
    Tromlet::AimLine* aim = nullptr;
    Tromlet::ShotOutcome* outcome = nullptr;
};

TEST_F(RoundFeelScenarioTest, TheAimASaveAndAMissAsAPlayerSeesThem) {
    // A finger down behind and to the right of the ball: the line runs up and left to the post.
    PlaceBall(0.8f, -4.5f);
    engine::Vec2 finger = Behind(GateAt() + engine::Vec3{-0.9f, 0, 0});
    touches->Hold(Now() + 0.01, finger, 0.4);
    Run(12);
    ASSERT_TRUE(aim->LineShown());
    EXPECT_NE(aim->Shown().first, nullptr);
    Shoot("aim");
    Run(30);

    // Out of reach: the ring turns red and no line is drawn.
    PlaceBall(0, -4.5f);
    engine::Vec3 far = BallAt() + engine::Vec3{2.0f, 0, -0.6f};
    engine::Vec3 s = engine::Camera::Main(*world)->WorldToScreen(far);
    touches->Hold(Now() + 0.01, {s.x, s.y}, 0.4);
    Run(12);
    EXPECT_FALSE(aim->LineShown());
    Shoot("out-of-reach");
    Run(30);

    // A shot straight at the keeper is saved.
    PlaceBall(0, -3.5f);
    touches->DoubleTap(Now() + 0.01, Behind(GateAt() + engine::Vec3{0, 0, 1}));
    Run(22);
    EXPECT_EQ(outcome->Saves, 1);
    EXPECT_EQ(effect->TotalGoal, 0);
    int saveSounds = 0;
    for (const auto& call : silent->Calls())
        saveSounds += call.kind == engine::AudioCallKind::PlayOnce && call.clip == "KeeperSave";
    EXPECT_EQ(saveSounds, 1) << "the save is heard";
    Shoot("save");
    Run(90);

    // A shot beside the goal crosses the goal line wide: a miss.
    const float wide = GateAt().x > Tromlet::Pitch::kCentreX ? -2.6f : 2.6f;
    PlaceBall(wide, -3.0f);
    touches->DoubleTap(Now() + 0.01, Behind(BallAt() + engine::Vec3{0, 0, 3}));
    Run(24);
    EXPECT_EQ(outcome->Misses, 1);
    Shoot("miss");
}

}  // namespace
