#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"

namespace {

using namespace physics_test;
using engine::Vec3;

// A lane along +x: the swept ball at the origin, a trigger at x = 2, a wall at x = 5 (its face at
// 4.5), a moving body at x = 8 that is one of two colliders on its object.
struct SweepLane : ::testing::Test {
    engine::World world;
    engine::PhysicsWorld& physics = engine::PhysicsOf(world);
    engine::SceneObject* self = nullptr;
    engine::Collider* farSphere = nullptr;

    void SetUp() override {
        self = &Ball(world, "Self", {0, 0, 0}, 0.5f);
        StaticBox(world, "Sensor", {2, 0, 0}, {1, 1, 1}).Get<engine::Collider>()->isTrigger = true;
        StaticBox(world, "Wall", {5, 0, 0}, {1, 4, 4}).SetLayer(3);
        engine::SceneObject& pair = world.CreateObject("Pair");
        pair.GetTransform().SetPosition({8, 0, 0});
        pair.Add<engine::RigidBody>().useGravity = false;
        auto& offLane = pair.Add<engine::SphereCollider>();
        offLane.center = {0, 3, 0};
        offLane.radius = 0.5f;
        auto& onLane = pair.Add<engine::SphereCollider>();
        onLane.radius = 0.5f;
        farSphere = &onLane;
    }
};

TEST_F(SweepLane, TheFirstSolidColliderAlongTheWayIsMetWhereTheSphereTouchesIt) {
    auto hit = physics.SphereSweep({0, 0, 0}, 0.5f, {3, 0, 0}, 20, self);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Owner().Name(), "Wall") << "the ball itself and the trigger are passed by";
    EXPECT_NEAR(hit->distance, 4.0f, 0.05f);
    EXPECT_NEAR(hit->centre.x, 4.0f, 0.05f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 0.01f);

    auto sensor = physics.SphereSweep({0, 0, 0}, 0.5f, {1, 0, 0}, 20, self, engine::kAllLayers, true);
    ASSERT_TRUE(sensor);
    EXPECT_EQ(sensor->collider->Owner().Name(), "Sensor");

    // Past the wall's layer, the second collider of a body is told apart from the first.
    auto beyond = physics.SphereSweep({0, 0, 0}, 0.5f, {1, 0, 0}, 20, self, ~engine::LayerBit(3));
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->collider, farSphere);
    EXPECT_NEAR(beyond->distance, 7.0f, 0.05f);
}

TEST_F(SweepLane, NothingWithinReachOrNoDirectionMeetsNothing) {
    EXPECT_FALSE(physics.SphereSweep({0, 0, 0}, 0.5f, {1, 0, 0}, 3.5f, self)) << "stops short of the wall";
    EXPECT_FALSE(physics.SphereSweep({0, 0, 0}, 0.5f, {-1, 0, 0}, 20, self)) << "nothing behind";
    EXPECT_FALSE(physics.SphereSweep({0, 0, 0}, 0.5f, {0, 0, 0}, 20, self));
    // Without the ignored object the sweep starts inside the ball and meets it at once.
    auto own = physics.SphereSweep({0, 0, 0}, 0.5f, {1, 0, 0}, 20);
    ASSERT_TRUE(own);
    EXPECT_EQ(&own->collider->Owner(), self);
}

TEST(SphereSweep, BadArgumentsAreAnErrorAndMeetNothing) {
    engine::LogCapture log;
    engine::World world;
    StaticBox(world, "Box", {2, 0, 0}, {1, 1, 1});
    auto& physics = engine::PhysicsOf(world);
    EXPECT_FALSE(physics.SphereSweep({0, 0, 0}, 0, {1, 0, 0}, 5));
    EXPECT_FALSE(physics.SphereSweep({0, 0, 0}, 0.5f, {NAN, 0, 0}, 5));
    EXPECT_FALSE(physics.SphereSweep({0, 0, 0}, 0.5f, {1, 0, 0}, -1));
    EXPECT_EQ(log.CountContaining("SphereSweep needs"), 3);
}

}  // namespace
