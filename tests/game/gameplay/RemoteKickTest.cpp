#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/gameplay/RemoteKick.h"
#include "game/gameplay/TapArea.h"

namespace {

class RemoteKickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ball = &world.CreateObject("Ball");
        goal = &world.CreateObject("Goal");
        engine::SceneObject& root = world.CreateObject("Tap");
        tap = &root.Add<Tromlet::TapArea>();
        tap->Ball = ball;
        kick = &root.Add<Tromlet::RemoteKick>();
        kick->Tap = tap;
        kick->Goal = goal;
    }

    engine::World world;
    engine::SceneObject* ball = nullptr;
    engine::SceneObject* goal = nullptr;
    Tromlet::TapArea* tap = nullptr;
    Tromlet::RemoteKick* kick = nullptr;
};

// The aim point lies Behind back from the ball on the line to the goal, at the tap height, and
// Aim slides it to the right of someone facing the goal; the kick then leaves to the other side.
TEST_F(RemoteKickTest, TheAimPointSitsBehindTheBallOnItsLineToTheGoal) {
    struct Case {
        const char* name;
        engine::Vec3 ball, goal;
        float aim;
        engine::Vec3 expected;
    };
    const float b = 0.35f, h = 5.5f;
    const Case cases[] = {
        {"straight up the pitch", {0, 5, -4}, {0, 5, 6}, 0, {0, h, -4 - b}},
        {"goal off to the right", {1, 5, 2}, {5, 5, 2}, 0, {1 - b, h, 2}},
        {"aimed right, facing up", {0, 5, 0}, {0, 5, 8}, 0.2f, {0.2f, h, -b}},
        {"aimed left, facing right", {0, 5, 0}, {8, 5, 0}, -0.2f, {-b, h, 0.2f}},
        {"ball on the goal's spot", {2, 5, 3}, {2, 5, 3}, 0, {2, h, 3 - b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->GetTransform().SetPosition(c.ball);
        goal->GetTransform().SetPosition(c.goal);
        kick->Aim = c.aim;
        engine::Vec3 p = kick->AimPoint();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
}

TEST_F(RemoteKickTest, LeftAndRightStepTheAimWithinItsLimitAndOnlyWhileTheRoundTakesKicks) {
    for (int i = 0; i < 10; ++i) kick->MoveAim(1);
    EXPECT_FLOAT_EQ(kick->Aim, kick->AimLimit);
    kick->MoveAim(-1);
    EXPECT_FLOAT_EQ(kick->Aim, kick->AimLimit - kick->AimStep);
    for (int i = 0; i < 10; ++i) kick->MoveAim(-1);
    EXPECT_FLOAT_EQ(kick->Aim, -kick->AimLimit);

    tap->SetEnabled(false);
    kick->MoveAim(1);
    EXPECT_FLOAT_EQ(kick->Aim, -kick->AimLimit);
    // A press while the round takes no kicks leaves the tap point where it was.
    tap->targetPosition = {9, 9, 9};
    kick->Press();
    EXPECT_FLOAT_EQ(tap->targetPosition.x, 9);
}

}  // namespace
