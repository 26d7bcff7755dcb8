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

}  // namespace
