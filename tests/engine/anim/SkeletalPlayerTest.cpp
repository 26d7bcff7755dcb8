/*
 * Checks a player that runs one named animation at a time for a given number of times. Play starts
 * or replaces it, world frames of 0.25 s move it on, Stop ends it early, and the complete listener
 * fires only when the last time through has run to its end. The fixture gives every test the same
 * two animations: a 0.5 s move of the root and a 1 s turn of the panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimStage.h"
#include "engine/anim/SkeletalPlayer.h"

namespace {

using engine::SkeletalPlayer;

struct SkeletalFixture : ::testing::Test, animtest::AnimStage {
    SkeletalPlayer& banner = root.Add<SkeletalPlayer>();
    std::vector<std::string> completed;

    void SetUp() override {
        auto spin = std::make_shared<engine::AnimationClip>("Spinning", 1.0f, true);  // its loop flag is not used
        spin->AddRotation("Panel", {{0, {0, 0, 0}}, {1, {0, 0, 90}}});
        banner.AddAnimation(animtest::Ramp("animtion0", 0.5f));
        banner.AddAnimation(spin);
        banner.AddCompleteListener([this](const std::string& name) { completed.push_back(name); });
    }
    float X() const { return root.GetTransform().LocalPosition().x; }
};

TEST_F(SkeletalFixture, PlaysTheGivenNumberOfTimesThenStopsAtTheEnd) {
    banner.Play("animtion0", 3);
    EXPECT_TRUE(banner.IsPlaying());
    EXPECT_EQ(banner.CurrentAnimation(), "animtion0");
    Frames(3);  // 0.75 s: into the second time through
    EXPECT_EQ(banner.TimesDone(), 1);
    EXPECT_FLOAT_EQ(X(), 0.25f);
    EXPECT_TRUE(completed.empty());

    Frames(3);  // 1.5 s: the third time ends
    EXPECT_FALSE(banner.IsPlaying());
    EXPECT_EQ(banner.CurrentAnimation(), "");
    EXPECT_EQ(banner.TimesDone(), 3);
    // Three times through give one call, since the listener hears of the whole run and not of each
    // time.
    EXPECT_EQ(completed, std::vector<std::string>{"animtion0"});
    EXPECT_FLOAT_EQ(X(), 0.5f);

    root.GetTransform().SetLocalPosition({});  // no longer written once it has stopped
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(SkeletalFixture, ZeroOrNegativeTimesLoopUntilStopped) {
    // The count is 5 in both rounds, 20 frames of 0.25 s on a 1 s clip, so Play must start it
    // again from 0.
    for (int times : {0, -1}) {
        completed.clear();
        banner.Play("Spinning", times);
        Frames(20);
        EXPECT_TRUE(banner.IsPlaying()) << times;
        EXPECT_EQ(banner.TimesDone(), 5) << times;
        banner.Stop("animtion0");  // not the one playing
        EXPECT_TRUE(banner.IsPlaying());
        banner.Stop("Spinning");
        EXPECT_FALSE(banner.IsPlaying());
        EXPECT_TRUE(completed.empty()) << "a stop is not a completion";
    }
}

TEST_F(SkeletalFixture, PlayRestartsAndReplacesWhatPlays) {
    banner.Play("animtion0");
    Frames(1);
    banner.Play("animtion0");  // as the tap marker is restarted while the finger stays down
    Frames(1);
    // Two frames without a restart would be the whole 0.5 s clip; x = 0.25 shows that only the
    // second frame counts.
    EXPECT_FLOAT_EQ(X(), 0.25f);
    EXPECT_TRUE(banner.IsPlaying());

    banner.Play("Spinning", 1);
    Frames(8);
    EXPECT_EQ(completed, std::vector<std::string>{"Spinning"});  // the replaced one never completes
}

TEST_F(SkeletalFixture, FollowsItsClockAndStandsStillWhenDisabled) {
    banner.Play("Spinning", 0);
    world.GetTime().SetTimeScale(0);
    Frames(2);
    EXPECT_EQ(banner.TimesDone(), 0);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalEulerAngles().z, 0.0f);

    banner.SetTimeMode(engine::AnimationTimeMode::Unscaled);
    Frames(2);
    // Only the two unscaled frames count: 0.5 s of 1 s is half of 90 degrees. The disabled frames
    // below add nothing.
    EXPECT_NEAR(panel.GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);

    banner.SetEnabled(false);
    Frames(4);
    EXPECT_NEAR(panel.GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(banner.TimesDone(), 0);
}

TEST_F(SkeletalFixture, UnknownAnimationIsLoggedAndChangesNothing) {
    banner.Play("Spinning", 0);
    engine::LogCapture log;
    banner.Play("Bouncing");
    // A failed lookup leaves the running animation alone rather than stopping it.
    EXPECT_EQ(banner.CurrentAnimation(), "Spinning");
    EXPECT_TRUE(log.Contains("no animation 'Bouncing'"));
    EXPECT_THROW(banner.AddAnimation(nullptr), std::invalid_argument);
}

}  // namespace
