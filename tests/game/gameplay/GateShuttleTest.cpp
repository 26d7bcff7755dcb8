#include <gtest/gtest.h>

#include <algorithm>

#include "game/gameplay/FieldActors.h"
#include "game/gameplay/GateShuttle.h"
#include "tests/game/gameplay/RoundStage.h"

namespace {

using GateShuttleTest = RoundStage;

// Until the round's tenth goal the goal stands where it landed; from then on it patrols the band
// the goals land in, turning at its edges; the next round starts with it standing on its mark.
TEST_F(GateShuttleTest, TheGoalShuttlesFromTheTenthGoalAndANewRoundStopsIt) {
    auto* shuttle = effect->GoalGate->Get<Tromlet::GateShuttle>();
    ASSERT_NE(shuttle, nullptr);
    ASSERT_EQ(shuttle->FromGoal, 10);
    const float left = Tromlet::GoalEffect::kBandCentre - effect->size.x / 2;
    const float right = Tromlet::GoalEffect::kBandCentre + effect->size.x / 2;

    Play();
    const engine::Vec3 start = GateAt();
    for (int goal = 1; goal <= 10; ++goal) {
        SCOPED_TRACE(testing::Message() << "goal " << goal);
        ShootIn();
        RunSeconds(1.5);  // the gate has moved up and the camera followed
        ASSERT_EQ(effect->TotalGoal, goal);
        const float x = GateAt().x;
        RunSeconds(0.5);
        if (goal < 10) EXPECT_EQ(GateAt().x, x) << "the goal moved before the tenth goal";
        else EXPECT_NE(GateAt().x, x) << "the goal stands still after the tenth goal";
    }

    // Long enough to cross the band both ways: it reaches each edge and never leaves the band.
    float lowest = GateAt().x, highest = lowest;
    for (int i = 0; i < 600; ++i) {
        Run(1);
        lowest = std::min(lowest, GateAt().x);
        highest = std::max(highest, GateAt().x);
    }
    EXPECT_FLOAT_EQ(lowest, left);
    EXPECT_FLOAT_EQ(highest, right);

    // Time up, then a new round from the home screen.
    RunSeconds(25);
    ASSERT_TRUE(result->Settled());
    home->HomeUIOn();
    Run(2);
    Play();
    EXPECT_EQ(effect->TotalGoal, 0);
    EXPECT_EQ(GateAt().x, start.x);
    RunSeconds(1);
    EXPECT_EQ(GateAt().x, start.x) << "the goal still shuttles in the new round";
}

}  // namespace
