/*
 * Plays the same scripted ball scene twice, each time in a fresh world, and demands identical
 * bytes at the end. The script mixes wall and ball collisions, kicks and uneven frame lengths, so
 * a result that hung on state left over from the first run would tend to show. A last check makes
 * sure the scene moved at all.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsTestSupport.h"

namespace {

using namespace physics_test;
using engine::Vec3;

// Balls kicked around a walled box on a script; the bytes of every final position.
std::vector<unsigned char> PlayScript() {
    engine::World world;
    StaticBox(world, "Floor", {0, -0.5f, 0}, {10, 1, 10});
    StaticBox(world, "WallLeft", {-5.5f, 1, 0}, {1, 3, 10});
    StaticBox(world, "WallRight", {5.5f, 1, 0}, {1, 3, 10});
    StaticBox(world, "WallBack", {0, 1, -5.5f}, {10, 3, 1});
    StaticBox(world, "WallFront", {0, 1, 5.5f}, {10, 3, 1});
    std::vector<engine::SceneObject*> balls;
    for (int i = 0; i < 8; ++i) {
        auto& ball = Ball(world, "Ball", {-3.0f + i * 0.8f, 0.5f + i * 0.3f, (i % 3) - 1.0f}, 0.3f, 0.45f);
        ball.Get<engine::SphereCollider>()->material.bounciness = 0.6f;
        balls.push_back(&ball);
    }
    for (int frame = 0; frame < 600; ++frame) {
        // Twelve kicks, at frames 0, 50 and so on up to 550: balls 0 to 7 in turn, then 0 to 3
        // again.
        if (frame % 50 == 0) {
            auto* body = balls[(frame / 50) % balls.size()]->Get<engine::RigidBody>();
            body->AddImpulse({frame % 3 - 1.0f, 1.5f, 3.0f - frame % 7});
        }
        // Every fourth frame lasts 25 ms instead of about 16.7 ms, so the frame rhythm is not a
        // constant one.
        world.Frame(frame % 4 == 0 ? kFrame * 1.5f : kFrame);
    }
    std::vector<unsigned char> bytes;
    for (auto* ball : balls) {
        Vec3 p = ball->GetTransform().Position();
        engine::Quat q = ball->GetTransform().Rotation();
        const float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        bytes.insert(bytes.end(), reinterpret_cast<const unsigned char*>(values),
                     reinterpret_cast<const unsigned char*>(values) + sizeof(values));
    }
    return bytes;
}

TEST(Determinism, TheSameScriptedSceneEndsBitForBitTheSame) {
    auto first = PlayScript();
    auto second = PlayScript();
    EXPECT_EQ(first, second);

    // Guard against a scene where nothing moves: the balls did not stay at their start.
    float x0;
    // The first four bytes are the x of ball 0, which the loop placed at -3.0f + 0 * 0.8f.
    std::memcpy(&x0, first.data(), sizeof x0);
    EXPECT_NE(x0, -3.0f);
}

}  // namespace
