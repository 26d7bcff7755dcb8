#include <gtest/gtest.h>

#include "Stage.h"
#include "engine/render/Trail.h"

namespace {

using engine::Trail;
using engine::Vec3;

struct TrailTest : testing::Test {
    rendertest::Stage stage{engine::RenderBackend::None};
    engine::SceneObject& ball = stage.world.CreateObject("Ball");
    Trail& trail = ball.Add<Trail>();

    // Moves the ball one step along +z per frame of 0.02 s.
    void Roll(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            ball.GetTransform().Translate({0, 0, step});
            stage.world.Frame(0.02f);
        }
    }
};

TEST_F(TrailTest, LengthFollowsTheRecentPath) {
    trail.time = 0.5f;
    stage.world.Frame(0.02f);
    Roll(10, 0.3f);
    EXPECT_NEAR(trail.Length(), 3.0f, 1e-4f);
    EXPECT_EQ(trail.PointCount(), 11);
    EXPECT_EQ(trail.Points().back().position, ball.GetTransform().Position());

    // Only the last 0.5 s stay: 25 frames at 0.3 per frame is 7.5, points every frame.
    Roll(40, 0.3f);
    EXPECT_NEAR(trail.Length(), 7.5f, 0.31f);

    // Standing still, the ribbon shrinks to nothing.
    for (int i = 0; i < 30; ++i) stage.world.Frame(0.02f);
    EXPECT_EQ(trail.Length(), 0);
    EXPECT_EQ(trail.PointCount(), 1);
}

TEST_F(TrailTest, SmallStepsAreMergedUntilTheyAddUp) {
    trail.minVertexDistance = 0.25f;
    stage.world.Frame(0.02f);
    Roll(10, 0.1f);
    // Points at 0, 0.3, 0.6, 0.9 and the live head at 1.0.
    EXPECT_EQ(trail.PointCount(), 5);
    EXPECT_NEAR(trail.Length(), 1.0f, 1e-4f);
}

TEST_F(TrailTest, ClearingEmittingAndHidingStartAfresh) {
    trail.time = 5;
    Roll(5, 1);
    trail.emitting = false;
    Roll(5, 1);
    // The old ribbon stays where it was; the ball has left it.
    EXPECT_NEAR(trail.Length(), 4, 1e-4f);
    trail.emitting = true;
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 1);

    Roll(5, 1);
    ball.SetActive(false);
    ball.GetTransform().SetPosition({40, 0, 40});
    ball.SetActive(true);
    // Shown again somewhere else: no streak back to the old place.
    EXPECT_EQ(trail.Length(), 0);
    stage.world.Frame(0.02f);
    Roll(2, 1);
    EXPECT_NEAR(trail.Length(), 2, 1e-4f);

    // Paused, nothing fades.
    stage.world.GetTime().SetTimeScale(0);
    for (int i = 0; i < 500; ++i) stage.world.Frame(0.02f);
    EXPECT_NEAR(trail.Length(), 2, 1e-4f);
}

TEST_F(TrailTest, BoundsCoverThePathAndTheWidth) {
    trail.width = 1;
    trail.endWidth = 0.5f;
    trail.time = 5;
    stage.world.Frame(0.02f);
    Roll(4, 1);
    engine::BoundingBox box = trail.Bounds();
    EXPECT_NEAR(box.Min().z, -0.5f, 1e-4f);
    EXPECT_NEAR(box.Max().z, 4.5f, 1e-4f);
    EXPECT_NEAR(box.size.x, 1, 1e-4f);
}

}  // namespace
