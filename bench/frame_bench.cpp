// The cost of one headless frame: a crowd of small behaviours plus balls bouncing in a walled box,
// about what a busy pitch asks of the frame loop and the physics.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr int kBehaviours = 300;
constexpr int kBalls = 50;

// Per-frame work of the kind the game's small components do: read a transform, keep a number.
class FrameCounter : public engine::Component {
public:
    float total = 0;

protected:
    void OnFrame() override { total += GetTransform().Position().x; }
};

class StepCounter : public engine::Component {
public:
    int steps = 0;

protected:
    void OnPhysicsStep() override { ++steps; }
};

// Kicks one ball now and then, as tap input does, so the box never settles.
class Kicker : public engine::Component {
public:
    std::vector<engine::RigidBody*> balls;

protected:
    void OnPhysicsStep() override {
        if (++_steps % 10 != 0) return;
        engine::RigidBody* ball = balls[(_steps / 10) % balls.size()];
        ball->AddImpulse({(_steps % 7) - 3.0f, 4.0f, (_steps % 5) - 2.0f});
    }
    void OnFrame() override { _frames += GetTransform().Position().y; }

private:
    int _steps = 0;
    float _frames = 0;
};

void Wall(engine::World& world, engine::Vec3 position, engine::Vec3 size) {
    engine::SceneObject& wall = world.CreateObject("Wall");
    wall.GetTransform().SetPosition(position);
    auto& box = wall.Add<engine::BoxCollider>();
    box.size = size;
    box.material.bounciness = 0.9f;
}

std::unique_ptr<engine::World> BusyPitch() {
    auto world = std::make_unique<engine::World>();
    Wall(*world, {0, -0.5f, 0}, {12, 1, 12});
    Wall(*world, {0, 10.5f, 0}, {12, 1, 12});
    Wall(*world, {-6.5f, 5, 0}, {1, 10, 12});
    Wall(*world, {6.5f, 5, 0}, {1, 10, 12});
    Wall(*world, {0, 5, -6.5f}, {12, 10, 1});
    Wall(*world, {0, 5, 6.5f}, {12, 10, 1});

    std::vector<engine::RigidBody*> bodies;
    for (int i = 0; i < kBalls; ++i) {
        engine::SceneObject& ball = world->CreateObject("Ball");
        ball.GetTransform().SetPosition({-5.0f + (i % 10), 1.0f + (i / 10) * 1.5f, -4.0f + (i % 7) * 1.2f});
        auto& body = ball.Add<engine::RigidBody>();
        body.mass = 0.45f;
        auto& sphere = ball.Add<engine::SphereCollider>();
        sphere.radius = 0.3f;
        sphere.material.bounciness = 0.9f;
        body.SetVelocity({(i % 5) - 2.0f, 3.0f, (i % 3) - 1.0f});
        bodies.push_back(&body);
    }

    for (int i = 0; i < kBehaviours / 3; ++i) {
        engine::SceneObject& holder = world->CreateObject("Behaviours");
        holder.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        holder.Add<FrameCounter>();
        holder.Add<StepCounter>();
        if (i == 0)
            holder.Add<Kicker>().balls = bodies;
        else
            holder.Add<FrameCounter>();
    }
    // Past the first frames' one-off work and with the balls in full flight.
    for (int i = 0; i < 120; ++i) world->Frame(1.0f / 60.0f);
    return world;
}

void BM_HeadlessFrame(benchmark::State& state) {
    auto world = BusyPitch();
    for (auto _ : state) world->Frame(1.0f / 60.0f);
    state.counters["balls"] = kBalls;
    state.counters["behaviours"] = kBehaviours;
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
