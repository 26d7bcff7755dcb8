#include <gtest/gtest.h>

#include "game/gameplay/StandIn.h"
#include "tests/game/gameplay/RoundStage.h"

namespace {

class StandInTest : public RoundStage {};

// From the goal until the camera has followed the gate, some goal is on screen in every frame:
// the gate itself, or its copy where it stood.
TEST_F(StandInTest, TheGoalStaysDrawnUntilTheCameraHasFollowedIt) {
    Play();
    engine::SceneObject& copy = *world->FindObject("StandIns")->Find("Goal");
    ASSERT_FALSE(copy.ActiveSelf());
    engine::Camera& camera = *engine::Camera::Main(*world);
    auto onScreen = [&](engine::Vec3 at) {
        engine::Vec3 s = camera.WorldToScreen(at);
        return s.y > 0 && s.y < camera.GetScreen().height && s.x > 0 && s.x < camera.GetScreen().width;
    };
    engine::Vec3 stood = GateAt();
    ShootIn();
    ASSERT_EQ(effect->TotalGoal, 1);
    bool copied = false;
    for (int frame = 0; frame < 150 && !(copied && !copy.ActiveSelf()); ++frame) {
        Run(1);
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        bool gateShown = onScreen(GateAt());
        bool copyShown = copy.ActiveInHierarchy() && onScreen(copy.GetTransform().Position());
        EXPECT_TRUE(gateShown || copyShown);
        if (copy.ActiveSelf()) {
            copied = true;
            EXPECT_NEAR((copy.GetTransform().Position() - stood).Length(), 0, 1e-3f) << "where the gate stood";
        }
    }
    EXPECT_TRUE(copied);
    EXPECT_FALSE(copy.ActiveSelf()) << "gone once the camera has followed";
    EXPECT_TRUE(onScreen(GateAt()));
}

// A jump the camera never follows (a new round putting the goal back) leaves no copy behind for
// long; a move back down the pitch leaves none at all.
TEST(StandIn, WithoutTheCameraFollowingTheCopyGoesByItself) {
    engine::World world;
    engine::SceneObject& source = world.CreateObject("Source");
    engine::SceneObject& copy = world.CreateObject("Copy");
    engine::SceneObject& rig = world.CreateObject("Rig");
    auto& standIn = world.CreateObject("StandIn").Add<Tromlet::StandIn>();
    standIn.Source = &source;
    standIn.Copy = &copy;
    standIn.Camera = &rig;
    world.Frame(0.02f);
    source.GetTransform().SetPosition({0, 0, -6});
    world.Frame(0.02f);
    EXPECT_FALSE(copy.ActiveSelf()) << "a move back is no jump";
    source.GetTransform().SetPosition({0, 0, 0.2f});
    world.Frame(0.02f);
    ASSERT_TRUE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetTransform().Position().z, -6);
    for (int i = 0; i < 70; ++i) world.Frame(0.02f);
    EXPECT_TRUE(copy.ActiveSelf());
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    EXPECT_FALSE(copy.ActiveSelf());
}

}  // namespace
