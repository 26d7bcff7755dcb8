/*
 * Steps particle systems through simulated time on the backend that draws nothing, and checks how
 * many particles live, where they are and whether the system still plays. Each test configures a
 * system before running frames, because the automatic start happens with the first frame. Emission
 * follows the rate and the bursts of a cycle, while lifetimes decide when particles vanish, so a
 * long lifetime turns the live count into a count of everything emitted.
 */
#include <gtest/gtest.h>

#include "Stage.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::ParticleBurst;
using engine::ParticleSystem;
using engine::Vec3;

struct ParticleTest : testing::Test {
    rendertest::Stage stage{engine::RenderBackend::None};
    // The world owns the object; the reference is good until its owner is destroyed.
    ParticleSystem& Add() { return stage.world.CreateObject("Effect").Add<ParticleSystem>(); }
    void Run(int frames, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) stage.world.Frame(dt);
    }
};

TEST_F(ParticleTest, RateAndBurstsEmitTheirCounts) {
    struct Case {
        float rate;
        std::vector<ParticleBurst> bursts;
        float seconds;
        int expected;
    };
    // The burst at 0.5 s is probed on both sides, at 0.45 and 0.55 s. In the last case rate and
    // burst add up: 4 * 1 + 3 = 7.
    const Case cases[] = {
        {10, {}, 1.0f, 10},
        {10, {}, 0.5f, 5},
        {0, {{0, 30}}, 0.05f, 30},
        {0, {{0, 30}, {0.5f, 5}}, 0.45f, 30},
        {0, {{0, 30}, {0.5f, 5}}, 0.55f, 35},
        {4, {{0.25f, 3}}, 1.0f, 7},
    };
    for (const Case& c : cases) {
        ParticleSystem& p = Add();
        p.looping = false;
        p.duration = 1;
        p.lifetime = 100;
        p.rate = c.rate;
        p.bursts = c.bursts;
        // Adding a half rounds to the nearest frame, since the cast alone could turn a quotient
        // just under 9 into 8.
        Run(static_cast<int>(c.seconds / 0.05f + 0.5f));
        EXPECT_EQ(p.ParticleCount(), c.expected) << "rate " << c.rate << " after " << c.seconds;
        p.Owner().Destroy();
    }
}

TEST_F(ParticleTest, AOneShotStopsEmittingAndDiesOut) {
    ParticleSystem& p = Add();
    p.looping = false;
    p.duration = 0.5f;
    p.rate = 20;
    p.lifetime = 0.3f;
    Run(1);
    EXPECT_TRUE(p.IsPlaying());
    Run(10);  // 0.55 s: the cycle is over
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(p.IsAlive());
    // 20 per second over a 0.5 s cycle.
    EXPECT_EQ(p.EmittedThisCycle(), 10);
    // 18 frames make 0.9 s. A particle born at the cycle's end, 0.5 s, lives 0.3 s and is gone by
    // 0.8 s.
    Run(7);
    EXPECT_FALSE(p.IsAlive());
    EXPECT_EQ(p.ParticleCount(), 0);

    p.Play();  // a finished one-shot plays again
    Run(2);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_GT(p.ParticleCount(), 0);
}

TEST_F(ParticleTest, LoopingCyclesRepeatTheirBursts) {
    ParticleSystem& p = Add();
    p.duration = 0.5f;
    p.rate = 0;
    p.bursts = {{0, 4}};
    p.lifetime = 100;
    Run(20);  // one second: bursts at 0 and 0.5, and the third cycle starts at 1.0
    EXPECT_EQ(p.ParticleCount(), 12);
    EXPECT_TRUE(p.IsPlaying());
}

TEST_F(ParticleTest, StopPlayAndEmitByHand) {
    ParticleSystem& p = Add();
    p.lifetime = 100;
    p.rate = 100;
    p.Stop();  // before the first frame: the automatic start is off
    Run(5);
    EXPECT_EQ(p.ParticleCount(), 0);
    p.Emit(7);
    EXPECT_EQ(p.ParticleCount(), 7);
    p.maxParticles = 9;
    // Two places are left below the limit, so two of the five are emitted and the rest dropped.
    p.Emit(5);
    EXPECT_EQ(p.ParticleCount(), 9);
    p.Play();
    // At 100 per second these frames would add about ten, but the system is already full.
    Run(2);
    EXPECT_EQ(p.ParticleCount(), 9);
    p.Stop(true);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleTest, PausedTimeFreezesParticlesAndGravityPulls) {
    ParticleSystem& p = Add();
    p.playOnStart = false;
    p.speed = 2;
    p.directionDegrees = 90;  // to the right
    p.spreadDegrees = 0;
    p.gravity = {0, 0, -10};
    p.lifetime = 10;
    p.Emit(1);
    Run(10, 0.1f);
    // A copy, so it still holds this moment's position when compared after the pause.
    Vec3 at = p.Particles()[0].position;
    EXPECT_NEAR(at.x, 2, 1e-3f);
    // One second under a pull of 10 gives about -5; the loose bound leaves room for the error of
    // stepping in tenths.
    EXPECT_LT(at.z, -4);  // pulled down the screen

    stage.world.GetTime().SetTimeScale(0);
    Run(10, 0.1f);
    EXPECT_EQ(p.Particles()[0].position, at);
    EXPECT_FLOAT_EQ(p.Particles()[0].age, 1.0f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    auto spray = [&](uint32_t seed) {
        ParticleSystem& p = Add();
        p.playOnStart = false;
        p.seed = seed;
        // The variations and the radius bring in the random draws; without them the seed would
        // have nothing to change.
        p.speedVariation = 0.5f;
        p.lifetimeVariation = 0.5f;
        p.radius = 1;
        p.Emit(20);
        // Copied before the owner is destroyed, as the system's own list goes with it.
        std::vector<engine::Particle> out = p.Particles();
        p.Owner().Destroy();
        return out;
    };
    auto a = spray(7), b = spray(7), c = spray(8);
    ASSERT_EQ(a.size(), 20u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    }
    EXPECT_NE(a[0].velocity, c[0].velocity);
}

}  // namespace
