#include <gtest/gtest.h>

#include <cmath>

#include "game/gameplay/FieldActors.h"
#include "game/gameplay/ShotOutcome.h"
#include "tests/game/gameplay/RoundStage.h"

namespace {

using engine::Vec3;

// The round as played, with the keeper standing still at the middle of his sway unless a test
// lets him go, so where he stands is known when the shot arrives.
class ShotOutcomeTest : public RoundStage {
protected:
    void SetUp() override {
        RoundStage::SetUp();
        outcome = world->FindFirst<Tromlet::ShotOutcome>(true);
        keeper = world->FindFirst<GoalKeeper>(true);
        ASSERT_TRUE(outcome && keeper);
        Play();
    }
    void HoldKeeper() {
        keeper->speed = 0;
        keeper->rotY = 0;
        Run(2);
    }
    Vec3 KeeperAt() { return effect->GoalGate->Find("KeeperSwing/Body")->GetTransform().Position(); }
    // Puts the ball at rest at a point, the gate's goal line being z = 0.
    void PlaceBall(float x, float zFromLine) {
        BallBody().Teleport({GateAt().x + x, BallAt().y, GateAt().z + zFromLine});
        BallBody().Stop();
        Run(2);
    }
    void ShootTowards(Vec3 target) {
        touches->DoubleTap(Now() + 0.01, Behind(target));
        RunSeconds(0.8);
    }

    Tromlet::ShotOutcome* outcome = nullptr;
    GoalKeeper* keeper = nullptr;
};

TEST_F(ShotOutcomeTest, AShotAtTheKeeperIsSavedNotScored) {
    HoldKeeper();
    PlaceBall(0, -3);
    ShootTowards(KeeperAt());
    EXPECT_EQ(effect->TotalGoal, 0) << "his body stops the ball";
    EXPECT_EQ(outcome->Saves, 1);
    EXPECT_EQ(outcome->Misses, 0);
    EXPECT_TRUE(outcome->SavedBanner->IsPlaying() || outcome->SavedBanner->Owner().Find("Image")->ActiveSelf());
    EXPECT_LT(BallAt().z, GateAt().z) << "the ball comes back out in front of the goal";

    // The same shot past him, into the gap beside him, scores as before.
    PlaceBall(1.0f, -3);
    ShootTowards(GateAt() + Vec3{1.0f, 0, 1});
    EXPECT_EQ(effect->TotalGoal, 1);
    EXPECT_EQ(outcome->Saves, 1);
}

// A shot wide of the posts that crosses the goal line is a miss, once, however it bounces on.
TEST_F(ShotOutcomeTest, AShotWideOfTheGoalIsAMissAndAStuckBallComesBack) {
    HoldKeeper();
    const float wide = GateAt().x > Tromlet::Pitch::kCentreX ? -3.0f : 3.0f;
    PlaceBall(wide, -1.5f);
    ShootTowards(BallAt() + Vec3{0, 0, 5});
    EXPECT_EQ(outcome->Misses, 1);
    EXPECT_EQ(outcome->Saves, 0);
    EXPECT_EQ(effect->TotalGoal, 0);
    EXPECT_TRUE(outcome->MissBanner->IsPlaying() || outcome->MissBanner->Owner().Find("Image")->ActiveSelf());
    RunSeconds(3);
    EXPECT_EQ(outcome->Misses, 1) << "the bounces off the boards are the same miss";
    EXPECT_LT(BallAt().z, GateAt().z) << "back in play by the rebound or by the referee";

    // At rest behind the goal line or beside the goal: put on the nearest point in front of it.
    struct Case {
        float x, zFromLine;
    };
    const float lineZ = GateAt().z;
    for (Case c : {Case{wide, 0.8f}, Case{wide * 0.85f, -0.1f}, Case{wide, 1.6f}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.zFromLine);
        PlaceBall(c.x, c.zFromLine);
        float x = BallAt().x;
        RunSeconds(1);
        EXPECT_NEAR(BallAt().z, lineZ - Tromlet::Pitch::kBallRadius - outcome->PlayMargin, 0.05f);
        EXPECT_NEAR(BallAt().x, x, 0.05f) << "straight out in front, not moved across";
    }
    // A ball at rest in front of the goal stays where it is.
    PlaceBall(wide, -2.0f);
    Vec3 resting = BallAt();
    RunSeconds(1);
    EXPECT_NEAR((BallAt() - resting).Length(), 0, 0.05f);
    EXPECT_EQ(outcome->Misses, 1) << "a ball put back is no miss";
}

// A dribble that rolls into the keeper is no save; nor is a second touch of the same shot.
TEST_F(ShotOutcomeTest, OnlyAShotsFirstMeetingWithTheKeeperIsASave) {
    HoldKeeper();
    PlaceBall(0, -1.6f);
    touches->Tap(Now() + 0.01, Behind(KeeperAt()));
    RunSeconds(2);
    EXPECT_EQ(outcome->Saves, 0) << "a dribble into his feet";
    PlaceBall(0, -3);
    ShootTowards(KeeperAt());
    RunSeconds(2);
    EXPECT_EQ(outcome->Saves, 1);
}

}  // namespace
