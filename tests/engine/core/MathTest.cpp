#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Math.h"
#include "engine/core/RandomSource.h"
#include "engine/core/World.h"

namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(MoveTowards, StepsAtMostMaxDeltaAndLandsOnTheTarget) {
    struct Case {
        float from, to, step, expected;
    };
    const Case cases[] = {
        {0, 10, 3, 3}, {10, 0, 3, 7}, {0, 2, 3, 2}, {5, 5, 1, 5}, {0, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " by " << c.step);
        EXPECT_FLOAT_EQ(engine::MoveTowards(c.from, c.to, c.step), c.expected);
    }
    ExpectNear(engine::MoveTowards(Vec3{0, 0, 0}, Vec3{3, 0, 4}, 2.5f), Vec3{1.5f, 0, 2});
    EXPECT_EQ(engine::MoveTowards(Vec3{0, 0, 0}, Vec3{3, 0, 4}, 5.0f), (Vec3{3, 0, 4}));
}

TEST(MoveTowards, ArrivalUsesOneToleranceForScalarsAndVectors) {
    EXPECT_TRUE(engine::Arrived(1.0f, 1.0f + engine::kArrivalTolerance));
    EXPECT_FALSE(engine::Arrived(1.0f, 1.0f + 2 * engine::kArrivalTolerance));
    EXPECT_TRUE(engine::Arrived(Vec3{1, 1, 1}, Vec3{1, 1, 1 + engine::kArrivalTolerance * 0.5f}));
    EXPECT_FALSE(engine::Arrived(Vec3{1, 1, 1}, Vec3{1, 1.02f, 1}));
}

// A glide with a smoothing time of five frames arrives without overshooting, and the number of
// frames it takes does not depend on the frame rate.
TEST(SmoothDamp, GlidesToTheTargetWithoutOvershootAtAnyFrameRate) {
    int framesAt[2] = {0, 0};
    const float rates[2] = {30, 120};
    for (int r = 0; r < 2; ++r) {
        float dt = 1 / rates[r];
        Vec3 position{0, 0, 0}, velocity;
        const Vec3 target{0, 0, 6.238f};
        float previous = 0;
        int frames = 0;
        while (!engine::Arrived(position, target) && frames < 1000) {
            position = engine::SmoothDamp(position, target, velocity, 5 * dt, kNoLimit, dt);
            EXPECT_GE(position.z, previous) << "moved backwards";
            EXPECT_LE(position.z, target.z) << "overshot";
            previous = position.z;
            ++frames;
        }
        framesAt[r] = frames;
    }
    EXPECT_GT(framesAt[0], 5);
    EXPECT_LT(framesAt[0], 60);
    EXPECT_EQ(framesAt[0], framesAt[1]);
}

TEST(SmoothDamp, MaxSpeedCapsTheStepAndAZeroStepChangesNothing) {
    float velocity = 0;
    float x = engine::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 2.0f, 0.1f);
    EXPECT_GT(x, 0);
    EXPECT_LE(x, 2.0f * 0.1f + 1e-4f);
    EXPECT_LE(velocity, 2.0f + 1e-4f);

    Vec3 v{1, 0, 0};
    EXPECT_EQ(engine::SmoothDamp(Vec3{1, 2, 3}, Vec3{}, v, 0.1f, kNoLimit, 0.0f), (Vec3{1, 2, 3}));
    EXPECT_EQ(v, (Vec3{1, 0, 0}));

    // Coming from the other side, the scalar glide also stops on the target.
    velocity = 0;
    float y = 10;
    for (int i = 0; i < 200; ++i) y = engine::SmoothDamp(y, -4.0f, velocity, 0.05f, kNoLimit, 1 / 60.0f);
    EXPECT_FLOAT_EQ(y, -4.0f);
}

TEST(Quaternions, LookRotationTurnsForwardOntoTheDirection) {
    const Vec3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 1}, {0, -18, -20}, {0, 1, 0}, {0, -1, 0}};
    for (Vec3 d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        Quat q = Quat::LookRotation(d);
        ExpectNear(q * Vec3::Forward(), d.Normalized());
        // Up stays in the plane of forward and the world's up, on the upper side.
        if (std::fabs(d.Normalized().y) < 0.99f) EXPECT_GT((q * Vec3::Up()).y, 0);
    }
    EXPECT_EQ(Quat::LookRotation(Vec3{}), Quat::Identity());
}

TEST(Quaternions, RotateTowardsTurnsByAtMostTheStep) {
    Quat from = Quat::Identity();
    Quat to = Quat::AxisAngle(Vec3::Up(), 90);
    Quat step = Quat::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quat::Angle(from, step), 30, 1e-2f);
    EXPECT_NEAR(Quat::Angle(step, to), 60, 1e-2f);
    ExpectNear(step * Vec3::Forward(), Quat::AxisAngle(Vec3::Up(), 30) * Vec3::Forward());
    // Within the step it lands exactly; a negative step keeps the rotation.
    EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(from, to, 120), to), 0, 1e-2f);
    EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(from, to, 0), from), 0, 1e-2f);
}

TEST(RandomSource, SameSeedSameNumbersAndRangesHoldTheirEnds) {
    engine::RandomSource a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextBits();
        EXPECT_EQ(x, b.NextBits());
        differs |= x != c.NextBits();
    }
    EXPECT_TRUE(differs);

    a.Seed(3);
    float low = 1, high = 0;
    std::set<int> ints;
    for (int i = 0; i < 20000; ++i) {
        float f = a.Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        low = std::min(low, f);
        high = std::max(high, f);
        int n = a.Range(2, 5);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 5);
        ints.insert(n);
    }
    EXPECT_LT(low, -1.49f);
    EXPECT_GT(high, 2.49f);
    EXPECT_EQ(ints.size(), 3u);
    EXPECT_EQ(a.Range(4.0f, 4.0f), 4.0f);
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(RandomSource, TheWorldSeedsItsSourceFromItsOptions) {
    engine::WorldOptions options;
    options.randomSeed = 99;
    engine::World first(options);
    uint32_t x = first.Random().NextBits();
    engine::RandomSource reference(99);
    EXPECT_EQ(x, reference.NextBits());
    EXPECT_EQ(first.Random().GetSeed(), 99u);
}

}  // namespace
