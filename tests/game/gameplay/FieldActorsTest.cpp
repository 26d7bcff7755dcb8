/*
 * Drives the moving parts of the field, and the two camera sizing components, in small worlds
 * built by hand. Each test wires the component's public fields itself, steps the world by a fixed
 * time and compares positions, angles or flags with values worked out from speed and time. Because
 * movement goes in whole steps, several checks allow for the distance of a frame or so.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/gameplay/Ball.h"
#include "game/gameplay/CameraFitting.h"
#include "game/gameplay/FieldActors.h"

namespace {

// At 0.02 seconds a frame, 50 frames make one second.
constexpr float kFrame = 0.02f;

void Frames(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
}

TEST(FieldActors, TheTrailHidesTheFrameTheBallRestsAndShowsWhenItMoves) {
    engine::World world;
    // Without gravity the ball keeps exactly the velocity it is given, so moving and resting are
    // decided by the test alone.
    engine::PhysicsOf(world).SetGravity({});
    auto& ballObject = world.CreateObject("Ball");
    auto& body = ballObject.Add<engine::RigidBody>();
    ballObject.Add<engine::SphereCollider>();
    auto& trail = world.CreateObject("Trail");
    auto& follower = world.CreateObject("Follower").Add<Tromlet::Ball>();
    follower.ball = &ballObject;
    follower.trail = &trail;
    follower.ballRigid = &body;
    body.SetVelocity({0, 0, 2});
    Frames(world, 3);
    EXPECT_TRUE(trail.ActiveSelf());
    // The ball covers 2 * 0.02 = 0.04 units a frame, so the tolerance lets the trail lag one frame
    // behind.
    EXPECT_NEAR(trail.GetTransform().Position().z, ballObject.GetTransform().Position().z, 0.05f);
    body.Stop();
    Frames(world, 1);
    EXPECT_FALSE(trail.ActiveSelf());
    // A different direction from before: showing the trail depends on movement, not on heading up
    // the field.
    body.SetVelocity({1, 0, 0});
    Frames(world, 1);
    EXPECT_TRUE(trail.ActiveSelf());
}

TEST(FieldActors, AGoalOnItsFirstMarkShuttlesBetweenTheMarks) {
    engine::World world;
    auto& a = world.CreateObject("A");
    a.GetTransform().SetPosition({-2, 0, 0});
    auto& b = world.CreateObject("B");
    b.GetTransform().SetPosition({1, 0, 0});
    auto& gate = world.CreateObject("Gate");
    // The gate shares only its x with mark A. Its z of 5 must survive, since the marks steer it
    // along x alone.
    gate.GetTransform().SetPosition({-2, 0, 5});
    auto& mover = gate.Add<Tromlet::GoalGateMoving>();
    mover.PointA = &a;
    mover.PointB = &b;
    mover.SpeedMovement = 1;
    Frames(world, 50);  // one second: one unit towards B
    EXPECT_NEAR(gate.GetTransform().Position().x, -1, 1e-3f);
    EXPECT_EQ(gate.GetTransform().Position().z, 5);
    Frames(world, 110);  // reaches B after three seconds and turns back
    // 160 frames are 3.2 seconds: three units out to B and about 0.2 back, so x is near 0.8.
    // `MoveRight` is the flag that is set on the way back to A.
    EXPECT_TRUE(mover.MoveRight);
    EXPECT_LT(gate.GetTransform().Position().x, 1);

    // Between the marks with neither heading set, it stays.
    auto& still = world.CreateObject("Still").Add<Tromlet::GoalGateMoving>();
    still.PointA = &a;
    still.PointB = &b;
    Frames(world, 10);
    EXPECT_EQ(still.GetTransform().Position().x, 0);
}

TEST(FieldActors, TheKeeperSwaysBetweenItsLimits) {
    engine::World world;
    auto& root = world.CreateObject("Keeper");
    auto& body = world.CreateObject("Body", &root);
    auto& keeper = root.Add<GoalKeeper>();
    keeper.GoalKepperObj = &body;
    keeper.speed = 50;
    float lowest = 0, highest = 0;
    bool turnedUp = false;
    // Four seconds are enough for the sway to reach both limits. The extremes are gathered every
    // frame because a turning point would be missed by looking only at the end.
    for (int i = 0; i < 200; ++i) {
        Frames(world, 1);
        lowest = std::min(lowest, keeper.rotY);
        highest = std::max(highest, keeper.rotY);
        turnedUp |= keeper.left;
    }
    EXPECT_TRUE(turnedUp);
    EXPECT_LE(lowest, -GoalKeeper::kSwayLimit);
    // The keeper turns only once a limit is reached or passed, so the angle may overshoot by part
    // of a step, here less than 2.
    EXPECT_GT(lowest, -GoalKeeper::kSwayLimit - 2);
    EXPECT_GE(highest, GoalKeeper::kSwayLimit);
    EXPECT_LT(highest, GoalKeeper::kSwayLimit + 2);
}

TEST(FieldActors, RotateTurnsAHundredDegreesASecond) {
    engine::World world;
    auto& spinner = world.CreateObject("Spinner");
    spinner.GetTransform().SetEulerAngles({0, 10, 0});
    spinner.Add<Tromlet::Rotate>();
    Frames(world, 25);  // half a second; the first frame takes the angles and turns too
    // 10 degrees at the start plus half a second at 100 a second is 60. Losing a single frame
    // would give 58, well outside the tolerance.
    EXPECT_NEAR(spinner.GetTransform().EulerAngles().y, 60, 0.1f);
}

TEST(CameraFitting, TheHandlerSpansTheSceneWidthAndTheInterfaceFollows) {
    // The size is half the visible height: 10 / 1080 units per pixel, times half of 1920 pixels,
    // is 8.889.
    EXPECT_NEAR(Tromlet::CameraHandler::SizeFor(10, 1080, 1920), 8.889f, 1e-3f);
    engine::World world;
    world.AddSystem<engine::RenderSystem>();
    auto& rig = world.CreateObject("Rig");
    auto& main = rig.Add<engine::Camera>();
    rig.Add<Tromlet::CameraHandler>().sceneWidth = 10;
    auto& ui = world.CreateObject("Interface").Add<engine::Camera>();
    auto& fit = world.CreateObject("Fit").Add<Tromlet::CameraUI>();
    fit.MainCamera = &main;
    fit.cameraUI = &ui;
    Frames(world, 2);
    // The same formula with a 540 by 960 screen. The proportions are equal, so the result is again
    // about 8.889.
    EXPECT_NEAR(main.orthographicSize, 10.0f / 540 * 0.5f * 960, 1e-4f);
    fit.ChangeCameraUISize();
    // Exact equality, with no tolerance: the interface camera has to end up with the very same
    // number as the main one.
    EXPECT_EQ(ui.orthographicSize, main.orthographicSize);
}

}  // namespace
