#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/game/gameplay/RoundStage.h"

namespace {

using engine::Vec3;

class PitchMarkingsTest : public RoundStage {
protected:
    // The shipped shadow picture: the ball has a shadow only when it is there.
    void BeforeBuild() override {
        std::ifstream in(std::string(KV_ASSET_DIR) + "/pictures/BallShadow.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        AddAsset("BallShadow", "picture", "pictures/BallShadow.png", bytes);
    }

    // A painted goal line of the segments, shown, at this z.
    bool GoalLineAt(float z) {
        for (auto& segment : motor->FirstLine) {
            if (!segment || !segment->ActiveInHierarchy()) continue;
            for (size_t k = 0; k < segment->ChildCount(); ++k)
                if (std::fabs(segment->Child(k).GetTransform().Position().z - z) < 0.02f) return true;
        }
        return false;
    }
};

// The markings are scene content spread over three movers (the recycled segments, the wall behind
// the goal, the goal itself); through a whole recycling of the segments the goal must still stand
// on a painted goal line, inside the penalty area, with the centre circle on the last goal's line.
TEST_F(PitchMarkingsTest, TheGoalStandsOnItsLineInsideTheBoxThroughARecyclingOfThePitch) {
    Play();
    engine::SceneObject& box = *effect->Wall->Find("PenaltyArea");
    const float boxAhead = GateAt().z - box.GetTransform().Position().z;
    for (int goal = 1; goal <= 10; ++goal) {
        SCOPED_TRACE(testing::Message() << "goal " << goal);
        ShootIn();
        RunSeconds(1.5);
        ASSERT_EQ(effect->TotalGoal, goal);
        Vec3 gate = GateAt();
        EXPECT_TRUE(GoalLineAt(gate.z)) << "no goal line under the goal at z " << gate.z;
        // The box stays centred on the pitch and in front of the goal wherever the goal goes.
        Vec3 centre = box.GetTransform().Position();
        EXPECT_NEAR(centre.x, Tromlet::Pitch::kCentreX, 1e-4f);
        EXPECT_NEAR(gate.z - centre.z, boxAhead, 1e-3f);
        engine::SceneObject& circle = *motor->FirstLine[5];
        EXPECT_TRUE(circle.ActiveInHierarchy());
        EXPECT_NEAR(circle.GetTransform().Position().z, gate.z - Tromlet::GoalEffect::kGateStep, 0.02f);
    }
}

// The shadow is a child of the ball, which turns as it rolls; it must stay on the grass at the
// same offset from the ball rather than swing round with the roll.
TEST_F(PitchMarkingsTest, TheBallsShadowStaysOnTheGrassBesideTheRollingBall) {
    Play();
    engine::SceneObject* found = BallObject().Find("Shadow");
    ASSERT_NE(found, nullptr);
    engine::SceneObject& shadow = *found;
    Vec3 first{};
    for (int kick = 0; kick < 3; ++kick) {
        touches->Tap(Now() + 0.01, Behind(GateAt() + Vec3{kick - 1.0f, 0, 0}));
        RunSeconds(0.4);
        ASSERT_GT(BallBody().Velocity().Length(), 0.1f) << "the ball should be rolling";
        Vec3 offset = shadow.GetTransform().Position() - BallAt();
        if (kick == 0) first = offset;
        EXPECT_NEAR(offset.x, first.x, 1e-3f);
        EXPECT_NEAR(offset.z, first.z, 1e-3f);
        EXPECT_NEAR(shadow.GetTransform().Position().y, Tromlet::Pitch::kGroundY, 0.01f);
        RunSeconds(1.5);
    }
    EXPECT_GT(first.x, 0) << "the shadow falls to the right";
}

}  // namespace
