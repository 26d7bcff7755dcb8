/*
 * Tests rigid bodies from the outside: set a body up, run frames, then compare position and
 * velocity with figures worked out by hand. The figures rest on a physics step of 0.02 s against
 * frames of 1/60 s, so 60 frames are fifty steps. The tests cover impulses, forces, damping,
 * frozen axes, kinematic bodies, moved transforms, surface materials, rejected settings and fast
 * balls against thin bars.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"

namespace {

using namespace physics_test;
using engine::Vec3;

TEST(RigidBody, AnImpulseChangesVelocityByImpulseOverMassAtOnce) {
    struct Case {
        float mass;
        Vec3 impulse;
    };
    const Case cases[] = {{0.45f, {0, 0, 15}}, {1.0f, {1.5f, 0, -1.5f}}, {3.0f, {-6, 3, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        engine::World world;
        engine::SceneObject& ball = Ball(world, "Ball", {0, 5, 0}, 0.5f, 1.0f);
        auto& body = *ball.Get<engine::RigidBody>();
        body.useGravity = false;
        body.mass = c.mass;  // set after the add, as a scene builder does
        // Read back below without a frame in between, so both the new mass and the impulse must
        // count at once.
        body.AddImpulse(c.impulse);
        // For the first case 15 / 0.45 gives about 33.3 units per second along z.
        Vec3 expected = c.impulse / c.mass;
        EXPECT_NEAR(body.Velocity().x, expected.x, 1e-5f);
        EXPECT_NEAR(body.Velocity().y, expected.y, 1e-5f);
        EXPECT_NEAR(body.Velocity().z, expected.z, 1e-5f);

        RunFrames(world, 6);  // five steps of 0.02 s
        // 0.1 s of flight: the first case ends near z = 3.33.
        EXPECT_NEAR(ball.GetTransform().Position().z, 5 * 0.02f * expected.z, 1e-3f);
        body.Stop();
        EXPECT_EQ(body.Velocity(), Vec3{});
        EXPECT_EQ(body.AngularVelocity(), Vec3{});
    }
}

TEST(RigidBody, GravityDampingAndForcesShapeTheFall) {
    engine::World world;
    EXPECT_EQ(engine::PhysicsOf(world).Gravity(), Vec3(0, -9.81f, 0));
    // The bodies stand 10 units apart along x so that none touches another and each shows one
    // effect alone.
    auto& falling = *Ball(world, "Falling", {0, 0, 0}).Get<engine::RigidBody>();
    auto& floating = *Ball(world, "Floating", {10, 0, 0}).Get<engine::RigidBody>();
    floating.useGravity = false;
    auto& damped = *Ball(world, "Damped", {20, 0, 0}).Get<engine::RigidBody>();
    damped.useGravity = false;
    damped.linearDamping = 1.0f;
    damped.SetVelocity({0, 0, 10});
    auto& pushed = *Ball(world, "Pushed", {30, 0, 0}, 0.25f, 2.0f).Get<engine::RigidBody>();
    pushed.useGravity = false;
    engine::SceneObject& bare = world.CreateObject("Bare");  // a body without colliders still falls
    auto& bareBody = bare.Add<engine::RigidBody>();

    pushed.AddForce({4, 0, 0});  // lasts one step: 4 N on 2 kg for 0.02 s
    RunFrames(world, 60);        // fifty steps, one second
    // Half g t squared gives 4.905 for one second. Fifty steps that update velocity before
    // position would sum to about 5.00, and the tolerance of 0.15 leaves room for that.
    EXPECT_NEAR(falling.Owner().GetTransform().Position().y, -0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
    // Compared exactly: having no collider must not change how gravity acts, nor must the missing
    // mass setting.
    EXPECT_EQ(bareBody.Velocity(), falling.Velocity());
    EXPECT_EQ(floating.Owner().GetTransform().Position(), Vec3(10, 0, 0));
    // Each step divides the velocity by 1 + damping * 0.02, so after fifty steps 10 has shrunk to
    // about 3.72.
    EXPECT_NEAR(damped.Velocity().z, 10 * std::pow(1 / 1.02f, 50.0f), 1e-3f);
    // 0.04 units per second. A force that stayed on for the whole second would have given 2.
    EXPECT_NEAR(pushed.Velocity().x, 4.0f / 2.0f * 0.02f, 1e-6f);

    engine::PhysicsOf(world).SetGravity({0, 0, 0});
    // Taken after the switch to zero gravity, so the later exact comparison shows that a falling
    // body coasts on unchanged.
    Vec3 before = falling.Velocity();
    RunFrames(world, 6);
    EXPECT_EQ(falling.Velocity(), before);
}

TEST(RigidBody, AFrozenAxisKeepsItsCoordinate) {
    engine::World world;
    StaticBox(world, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    engine::SceneObject& ball = Ball(world, "Ball", {0, 2, 0});
    auto& body = *ball.Get<engine::RigidBody>();
    body.freezePosition.y = true;
    body.freezeRotation = {true, true, true};
    body.SetVelocity({1, 5, 2});
    // The frozen part is dropped when the velocity is set, not at the next step.
    EXPECT_EQ(body.Velocity(), Vec3(1, 0, 2));
    body.AddImpulse({0, 10, 0});

    RunFrames(world, 60);
    EXPECT_EQ(ball.GetTransform().Position().y, 2.0f) << "neither gravity nor the impulse moves it up or down";
    // One second at velocity (1, 0, 2). The ball hangs at y = 2, clear of the floor, so no
    // friction slows it.
    EXPECT_NEAR(ball.GetTransform().Position().x, 1.0f, 0.01f);
    EXPECT_NEAR(ball.GetTransform().Position().z, 2.0f, 0.01f);
    // With all three rotation axes frozen even a spin asked for directly must leave the rotation
    // untouched.
    body.SetAngularVelocity({3, 3, 3});
    RunFrames(world, 6);
    EXPECT_EQ(ball.GetTransform().Rotation(), engine::Quat::Identity());
}

TEST(RigidBody, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    engine::World world;
    engine::SceneObject& paddle = StaticBox(world, "Paddle", {0, 0, 0}, {0.5f, 2, 2});
    auto& kinematic = paddle.Add<engine::RigidBody>();
    kinematic.isKinematic = true;
    engine::SceneObject& ball = Ball(world, "Ball", {1.0f, 0, 0});
    ball.Get<engine::RigidBody>()->useGravity = false;
    Recorder& onBall = ball.Add<Recorder>();

    for (int i = 1; i <= 30; ++i) {
        // 0.05 per frame is 3 units per second. The paddle's front starts at x = 0.25 and the
        // ball's near side at 0.75, so they meet around the tenth frame.
        paddle.GetTransform().SetPosition({i * 0.05f, 0, 0});
        world.Frame(kFrame);
        ASSERT_EQ(paddle.GetTransform().Position(), Vec3(i * 0.05f, 0, 0)) << "physics never moves it";
    }
    // The paddle ends centred on x = 1.5. Finding it there, and it alone, shows that its collider
    // followed the transform and that the ball was driven out of the way.
    auto found = engine::PhysicsOf(world).OverlapSphere({1.5f, 0, 0}, 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->Owner(), &paddle);
    EXPECT_GT(ball.Get<engine::RigidBody>()->Velocity().x, 1.0f) << "the moving paddle hit the ball";
    EXPECT_GT(ball.GetTransform().Position().x, 1.5f);
    ASSERT_FALSE(onBall.calls.empty());
    EXPECT_EQ(onBall.calls.front(), "EnterContact Paddle");
    // A contact names the other side: the recorder sits on the ball, so the body it gets is the
    // paddle's.
    EXPECT_EQ(onBall.contacts.front().body, &kinematic);
}

TEST(RigidBody, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    engine::World world;
    engine::SceneObject& pitch = world.CreateObject("Pitch");
    pitch.GetTransform().SetPosition({0, 0, 100});
    // A child of an object at z = 100, so local and world positions differ and mixing them up
    // would show.
    engine::SceneObject& ball = world.CreateObject("Ball", &pitch);
    auto& body = ball.Add<engine::RigidBody>();
    body.useGravity = false;
    ball.Add<engine::SphereCollider>();
    body.SetVelocity({0, 0, 1});
    RunFrames(world, 6);
    EXPECT_NEAR(ball.GetTransform().Position().z, 100.1f, 1e-3f);

    // Local (5, 0, 0) is world (5, 0, 100). The kept velocity then adds 0.1 along z in the next
    // five steps.
    ball.GetTransform().SetLocalPosition({5, 0, 0});
    RunFrames(world, 6);
    EXPECT_NEAR(ball.GetTransform().Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(ball.GetTransform().Position().z, 100.1f, 1e-3f);
    EXPECT_EQ(body.Velocity(), Vec3(0, 0, 1));

    body.Teleport({-3, 0, 0});
    // Teleport takes a world position: the parent's offset of 100 does not appear in the result.
    EXPECT_EQ(ball.GetTransform().Position(), Vec3(-3, 0, 0));
    // No frame has run since the teleport, so the query must already see the new place.
    EXPECT_EQ(engine::PhysicsOf(world).OverlapSphere({-3, 0, 0}, 0.01f).size(), 1u);
}

TEST(RigidBody, MovingAStaticColliderMovesItInTheSimulation) {
    engine::World world;
    engine::SceneObject& holder = world.CreateObject("Holder");
    engine::SceneObject& shelf = StaticBox(world, "Shelf", {0, 0, 0}, {2, 0.2f, 2});
    shelf.SetParent(&holder);
    // The shelf's top is at 0.1 and the ball's radius is 0.25, so it rests at 0.35; it starts just
    // 0.01 above that.
    engine::SceneObject& ball = Ball(world, "Ball", {0, 0.36f, 0});
    RunFrames(world, 30);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.35f, 0.01f) << "resting on the shelf";

    holder.GetTransform().SetPosition({0, 0, 10});  // moves the shelf through its parent
    RunFrames(world, 30);
    // Half a second of free fall is about 1.2 units, which takes the ball from 0.35 to roughly
    // -0.87.
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f) << "the shelf has gone from under the ball";
    EXPECT_EQ(engine::PhysicsOf(world).OverlapSphere({0, 0, 10}, 0.01f).size(), 1u);
}

// Touching surfaces take the average of their two values.
TEST(RigidBody, BouncinessAndFrictionOfBothSurfacesCount) {
    struct Case {
        float ballBounce, floorBounce, ballFriction, floorFriction;
        bool bounces, keepsSliding;
    };
    // The last row tells an average from a minimum or a product: friction 0 and 1 must still slow
    // the ball. Likewise bounciness 0.8 on one side alone, averaging 0.4, must give a bounce.
    const Case cases[] = {
        {0.0f, 0.0f, 0.6f, 0.6f, false, false},
        {0.8f, 0.0f, 0.6f, 0.6f, true, false},
        {0.0f, 0.8f, 0.0f, 0.0f, true, true},
        {0.0f, 0.0f, 0.0f, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ballBounce << " " << c.floorBounce << " " << c.ballFriction << " "
                                        << c.floorFriction);
        engine::World world;
        engine::SceneObject& floor = StaticBox(world, "Floor", {0, -0.5f, 0}, {100, 1, 100});
        // The order inside the braces is friction first, then bounciness, the reverse of the order
        // in Case.
        floor.Get<engine::Collider>()->material = {c.floorFriction, c.floorBounce};
        engine::SceneObject& ball = Ball(world, "Ball", {0, 1.25f, 0});
        ball.Get<engine::Collider>()->material = {c.ballFriction, c.ballBounce};
        auto& body = *ball.Get<engine::RigidBody>();
        body.freezeRotation = {true, true, true};  // slides rather than rolls
        body.SetVelocity({3, 0, 0});

        float highestAfterLanding = 0;
        bool landed = false;
        for (int i = 0; i < 120; ++i) {
            world.Frame(kFrame);
            float y = ball.GetTransform().Position().y;
            // A ball at rest has its centre at 0.25, so below 0.3 it is at the floor or nearly so.
            // Heights count only from then on, or the start at 1.25 would pass for a bounce.
            if (y < 0.3f) landed = true;
            if (landed) highestAfterLanding = std::max(highestAfterLanding, y);
        }
        ASSERT_TRUE(landed);
        // The ball drops one unit. With a combined bounciness of 0.4 it rises again by about 0.16
        // of that, to around 0.41, well above the limit of 0.32.
        EXPECT_EQ(highestAfterLanding > 0.32f, c.bounces) << highestAfterLanding;
        EXPECT_EQ(body.Velocity().x > 2.9f, c.keepsSliding) << body.Velocity().x;
    }
}

TEST(RigidBody, BadSettingsAreReportedAndTheLastGoodOnesKept) {
    engine::LogCapture log;
    engine::World world;
    StaticBox(world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    engine::SceneObject& ball = Ball(world, "Ball", {0, 0.5f, 0}, 0.5f, 2.0f);
    auto& body = *ball.Get<engine::RigidBody>();
    // Lets the good radius and mass reach the simulation first, so that there is something to fall
    // back on.
    RunFrames(world, 30);

    ball.Get<engine::SphereCollider>()->radius = -1;
    body.mass = 0;
    RunFrames(world, 30);
    EXPECT_TRUE(log.Contains("radius must be positive"));
    EXPECT_TRUE(log.Contains("mass must be positive"));
    // The 30 frames hold about 25 steps, so reporting per step would give far more than two.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << "each reported once, not every step";
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.01f) << "still a ball of radius 0.5 on the floor";
    // Gravity goes off so that only the impulses act on the body in the checks that follow.
    body.useGravity = false;
    body.AddImpulse({4, 0, 0});
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f) << "still 2 kg";

    body.AddImpulse({NAN, 0, 0});
    // A single NaN let into the velocity would spread to the position; the whole impulse is
    // dropped instead.
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f);
    EXPECT_TRUE(log.Contains("impulse must be finite"));
}

}  // namespace

// A shot at 40 units per second covers 0.8 units a step: far more than a 0.1-thick bar.
TEST(RigidBody, AContinuousSweepStopsAFastBallPassingThroughAThinBar) {
    using namespace physics_test;
    // The ball overlaps the bar only while its centre is between z = 1.75 and 2.25. Steps of 0.8
    // put it at 1.6 and then 2.4, so without the sweep no step sees a contact.
    for (float sweep : {0.0f, 0.2f}) {
        engine::World world;
        StaticBox(world, "Bar", {0, 0, 2}, {4, 4, 0.1f});
        engine::SceneObject& ball = Ball(world, "Ball", {0, 0, 0}, 0.2f);
        auto& body = *ball.Get<engine::RigidBody>();
        body.useGravity = false;
        body.continuousRadius = sweep;
        body.SetVelocity({0, 0, 40});
        // Half a second, in which an unhindered ball flies about 20 units, far past the bar.
        RunFrames(world, 30);
        float z = ball.GetTransform().Position().z;
        if (sweep == 0)
            EXPECT_GT(z, 2.0f) << "without the sweep the ball tunnels through the bar";
        else
            EXPECT_LT(z, 2.0f) << "with the sweep the bar stops it";
    }
}
