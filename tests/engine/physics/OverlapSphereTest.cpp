/*
 * Checks which colliders a sphere query returns, and in what order. Most tests share one fixed
 * layout around the origin and compare the owners' names, so a failure reads as a list of objects.
 * The others build their own world, for a scaled body with two colliders and for radii that must
 * be refused.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"

namespace {

using namespace physics_test;
using engine::Vec3;

std::vector<std::string> Names(const std::vector<engine::Collider*>& found) {
    std::vector<std::string> out;
    for (auto* c : found) out.push_back(c->Owner().Name());
    return out;
}

// Shapes of every kind around the origin, made in an order unlike their layout.
struct Crowd : ::testing::Test {
    engine::World world;
    // Must stay below world, since members are initialised in declaration order and this one is
    // fetched from it.
    engine::PhysicsWorld& physics = engine::PhysicsOf(world);

    void SetUp() override {
        // Spans x from 0.7 to 1.7, so the radius 1.1 query at the origin reaches it and the 0.4
        // one does not.
        StaticBox(world, "Box", {1.2f, 0, 0}, {1, 1, 1}).SetLayer(3);
        engine::SceneObject& capsule = world.CreateObject("Capsule");
        capsule.GetTransform().SetPosition({0, 0, -2.5f});
        auto& cap = capsule.Add<engine::CapsuleCollider>();
        cap.radius = 0.25f;
        cap.height = 3.0f;
        cap.direction = engine::CapsuleCollider::Axis::Z;  // reaches from z = -4 to -1
        // The nearest surface to the origin, at x = -0.5; that is why a radius of 0.4 finds
        // nothing.
        Ball(world, "Ball", {-1.0f, 0, 0}, 0.5f).SetLayer(3);
        StaticBox(world, "Sensor", {0, 0, 1.5f}, {1, 1, 1}).Get<engine::Collider>()->isTrigger = true;
        StaticBox(world, "Far", {0, 0, 30}, {1, 1, 1});
    }
};

TEST_F(Crowd, FindsOverlappingCollidersInCreationOrderBeforeAndAfterSteps) {
    const std::vector<std::string> all{"Box", "Capsule", "Ball", "Sensor"};
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 1.1f)), all) << "found before any step";
    // The ball has a body with gravity on. Stopping time keeps it where it was made, so the same
    // list is expected after the frames.
    world.GetTime().SetTimeScale(0);
    RunFrames(world, 3);
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 1.1f)), all);
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0.4f).empty()) << "near is not overlapping";
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, -3.9f}, 0.1f)), std::vector<std::string>{"Capsule"});
}

TEST_F(Crowd, LayerMaskAndTriggerFlagNarrowTheResult) {
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 1.1f, engine::LayerBit(3))),
              (std::vector<std::string>{"Box", "Ball"}));
    // Capsule and Sensor were given no layer, so this also pins the default layer to 0.
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 1.1f, engine::LayerBit(0))),
              (std::vector<std::string>{"Capsule", "Sensor"}));
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 1.1f, engine::kAllLayers, false)),
              (std::vector<std::string>{"Box", "Capsule", "Ball"}));
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 1.1f, engine::LayerBit(5)).empty());
}

TEST_F(Crowd, DisabledAndDestroyedCollidersAreNotFound) {
    // No frame runs anywhere in this test: disabling, deactivating, destroying and enabling again
    // must each show in the very next query.
    world.FindObject("Box")->Get<engine::Collider>()->SetEnabled(false);
    world.FindObject("Ball")->SetActive(false);
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 1.1f)), (std::vector<std::string>{"Capsule", "Sensor"}));
    world.FindObject("Capsule")->Destroy();
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 1.1f)), std::vector<std::string>{"Sensor"});
    world.FindObject("Box")->Get<engine::Collider>()->SetEnabled(true);
    // Box comes back ahead of Sensor, so switching a collider off and on does not cost it its
    // place in creation order.
    EXPECT_EQ(Names(physics.OverlapSphere({0, 0, 0}, 1.1f)), (std::vector<std::string>{"Box", "Sensor"}));
}

TEST(OverlapSphere, FindsTheRightColliderOfABodyWithSeveral) {
    engine::World world;
    engine::SceneObject& dumbbell = world.CreateObject("Dumbbell");
    dumbbell.GetTransform().SetLocalScale({2, 2, 2});
    dumbbell.Add<engine::RigidBody>().useGravity = false;
    auto& left = dumbbell.Add<engine::SphereCollider>();
    left.center = {-1, 0, 0};  // at x = -2 once scaled, radius 1
    left.radius = 0.5f;
    auto& right = dumbbell.Add<engine::SphereCollider>();
    right.center = {1, 0, 0};
    right.radius = 0.5f;
    auto& physics = engine::PhysicsOf(world);

    RunFrames(world, 2);
    // The right sphere covers x from 1 to 3 once scaled, so a query around 2.9 touches it alone.
    auto found = physics.OverlapSphere({2.9f, 0, 0}, 0.2f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &right);
    // Both spheres begin one unit from the origin: 1.2 reaches the two of them, 0.9 neither.
    found = physics.OverlapSphere({0, 0, 0}, 1.2f);
    EXPECT_EQ(found, (std::vector<engine::Collider*>{&left, &right}));
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 0.9f).empty()) << "the gap between the two";
    EXPECT_EQ(left.AttachedBody(), dumbbell.Get<engine::RigidBody>());
}

TEST(OverlapSphere, ABadRadiusIsAnErrorAndFindsNothing) {
    engine::LogCapture log;
    engine::World world;
    StaticBox(world, "Box", {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(engine::PhysicsOf(world).OverlapSphere({0, 0, 0}, -1).empty());
    // NaN fails every ordered comparison, so a plain "radius < 0" test would let it through.
    EXPECT_TRUE(engine::PhysicsOf(world).OverlapSphere({0, 0, 0}, NAN).empty());
    EXPECT_EQ(log.CountContaining("OverlapSphere needs"), 2);
}

}  // namespace
