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

}  // namespace
