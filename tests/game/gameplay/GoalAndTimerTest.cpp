#include <gtest/gtest.h>

#include "game/gameplay/GoalKinds.h"
#include "tests/game/gameplay/RoundStage.h"

namespace {

using Tromlet::GoalKind;

TEST(GoalKinds, TheFiveKindsAndTheirPayWithTheLongThresholdExact) {
    struct Case {
        bool shot, crossbar;
        float value;
        GoalKind kind;
        int dollars;
        const char* text;
    };
    const Case cases[] = {
        {true, false, 3.75f, GoalKind::Goal, 10, "+10"},
        {true, false, 3.76f, GoalKind::LongGoal, 20, "+20"},
        {true, true, 3.75f, GoalKind::CrossbarGoal, 15, "+15"},
        {true, true, 3.76f, GoalKind::LongCrossbarGoal, 35, "+35"},
        {false, true, 9.0f, GoalKind::DribbleGoal, 18, "+18"},
        {false, false, 0.5f, GoalKind::DribbleGoal, 18, "+18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shot << c.crossbar << " " << c.value);
        GoalKind kind = Tromlet::ClassifyGoal(c.shot, c.crossbar, c.value);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(Tromlet::PayOf(kind).dollars, c.dollars);
        EXPECT_STREQ(Tromlet::PayOf(kind).popupText, c.text);
    }
}

TEST(RoundTimer, CountdownLengthFollowsTheRoundsGoals) {
    const std::pair<int, int> cases[] = {{0, 10},  {10, 10}, {11, 9},  {25, 9}, {26, 8},
                                         {50, 8},  {51, 6},  {100, 6}, {101, 5}, {400, 5}};
    for (auto [goals, seconds] : cases) EXPECT_EQ(Tromlet::Timer::CountdownFor(goals), seconds) << goals << " goals";
}

class RoundTest : public RoundStage {};

// A tap behind the ball dribbles it a short way; a quick double tap shoots it into the goal,
// which pays, counts, stops the clock and holds input until the camera has followed the gate.
TEST_F(RoundTest, ADribbleThenAShotScoresThroughTheInput) {
    Play();
    ASSERT_TRUE(tap->Enabled());
    engine::Vec3 start = BallAt();
    touches->Tap(Now() + 0.01, Behind(GateAt()));
    RunSeconds(2.5);
    EXPECT_EQ(User().Dribble, 1);
    EXPECT_TRUE(tap->IsDribble);
    float rolled = BallAt().z - start.z;
    EXPECT_GT(rolled, 0.8f) << "a dribble rolls up the pitch";
    EXPECT_LT(rolled, 4.0f) << "but only a short way";

    // A tap far from the ball kicks nothing.
    touches->Tap(Now() + 0.01, ScreenOf(BallAt() + engine::Vec3{3, 0, 0}));
    RunSeconds(0.5);
    EXPECT_EQ(User().Dribble, 1);

    float gateZ = GateAt().z;
    ShootIn();
    EXPECT_EQ(effect->TotalGoal, 1);
    EXPECT_EQ(User().TotalGoalScored, 1);
    EXPECT_EQ(User().Dribble, 1) << "the shot takes the double tap's dribble back";
    EXPECT_TRUE(tap->IsShoot);
    EXPECT_FALSE(tap->Enabled());
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_EQ(effect->Dollar, Tromlet::PayOf(effect->LastKind).dollars);
    EXPECT_EQ(timer->Salary->Text(), std::to_string(effect->Dollar));
    EXPECT_EQ(timer->GoalScored->Text(), "GOALS 1");

    // A second later the gate moves one step up to the band, and the camera follows.
    RunSeconds(1.2);
    EXPECT_NEAR(GateAt().z, gateZ + Tromlet::GoalEffect::kGateStep, 1e-4f);
    EXPECT_GE(GateAt().x, -0.9f - 2.0f);
    EXPECT_LE(GateAt().x, -0.9f + 2.0f);
    EXPECT_TRUE(tap->Enabled());
    EXPECT_TRUE(timer->IsCounting());
    EXPECT_LT(BallBody().Velocity().Length(), 0.01f) << "the ball was stopped for the next attempt";
}

TEST_F(RoundTest, TheCameraGlidesOneStepAndArrives) {
    Play();
    engine::Vec3 rig = motor->GetTransform().Position();
    ShootIn();
    RunSeconds(1.1);
    EXPECT_NEAR(motor->CamPos.z, rig.z + Tromlet::GoalEffect::kGateStep, 1e-4f);
    Run(40);
    EXPECT_TRUE(engine::Arrived(motor->GetTransform().Position(), motor->CamPos));
    EXPECT_FALSE(motor->CamIsMove);
}

TEST_F(RoundTest, TheCountdownRunsRedForTheLastThreeAndOffersExtraTime) {
    Play();
    effect->TotalGoal = 1;  // extra time is offered to a round that scored
    EXPECT_EQ(timer->timer->Text(), "10");
    EXPECT_EQ(timer->timer->color, timer->White);
    RunSeconds(7.05);
    EXPECT_EQ(timer->timer->Text(), "03");
    EXPECT_EQ(timer->timer->color, timer->Red);
    RunSeconds(3.0);
    EXPECT_TRUE(timer->TimeUp);
    EXPECT_TRUE(result->OfferOpen());
    EXPECT_FALSE(tap->Enabled());
    EXPECT_TRUE(result->ExtraTime->Owner().ActiveSelf());
    EXPECT_EQ(timer->Anim->GetInteger("Event"), 1);
}

TEST_F(RoundTest, PausingFreezesTheCountdown) {
    Play();
    RunSeconds(5.05);
    EXPECT_EQ(timer->timer->Text(), "05");
    timer->PauseClicked();
    RunSeconds(3);
    EXPECT_EQ(timer->timer->Text(), "05");
    timer->ResumeClicked();
    RunSeconds(1);
    EXPECT_EQ(timer->timer->Text(), "04");
}

// Once time is up (or the round is over) a ball that still rolls in pays nothing and the clock
// stays stopped; a kick still pending when input went off is dropped.
TEST_F(RoundTest, LateShotsAndLateKicksDoNothing) {
    Play();
    RunSeconds(10.1);
    ASSERT_TRUE(timer->TimeUp);
    engine::Vec3 g = GateAt();
    BallBody().Teleport({g.x, BallAt().y, g.z - 1.0f});
    BallBody().SetVelocity({0, 0, 12});
    RunSeconds(0.5);
    EXPECT_EQ(effect->TotalGoal, 0);
    EXPECT_EQ(effect->Dollar, 0);
    EXPECT_EQ(User().TotalGoalScored, 0);

    // A tap handed to the routine just before input went off.
    tap->SetEnabled(true);
    BallBody().Teleport({-0.9f, BallAt().y, g.z - 4});
    BallBody().Stop();
    Run(2);
    touches->Tap(Now() + 0.01, Behind(g));
    for (int i = 0; i < 20 && !tap->touchcheck; ++i) Run(1);
    ASSERT_TRUE(tap->touchcheck);
    tap->SetEnabled(false);
    RunSeconds(0.5);
    EXPECT_EQ(User().Dribble, 0);
    EXPECT_LT(BallBody().Velocity().Length(), 0.01f);
}

TEST_F(RoundTest, ASecondEntryBeforeTheGateMovesIsAnotherGoal) {
    Play();
    ShootIn();
    ASSERT_EQ(effect->TotalGoal, 1);
    engine::Collider* ball = BallObject().Get<engine::Collider>();
    effect->OnEnterTrigger(*ball);
    EXPECT_EQ(effect->TotalGoal, 2);
    // And anything but the ball never counts.
    engine::Collider* bar = effect->crossBar->Owner().Get<engine::Collider>();
    effect->OnEnterTrigger(*bar);
    EXPECT_EQ(effect->TotalGoal, 2);
}

// Six advances move the five segments ahead once each, skipping a segment the camera is over.
TEST_F(RoundTest, SegmentsBehindTheCameraMoveAheadInTurn) {
    Play();
    std::array<float, 5> z;
    for (int k = 0; k < 5; ++k) z[k] = motor->FieldManag[k]->Field->GetTransform().Position().z;
    auto advance = [&] {
        effect->Goal = true;
        effect->isGoalGateMove = true;
        motor->CameraMechanism();
    };
    motor->i = 0;
    motor->fieldDetects[0]->isCameraHere = true;
    advance();
    EXPECT_EQ(motor->i, 0) << "the camera is over segment 0: nothing moves";
    EXPECT_EQ(motor->FieldManag[0]->Field->GetTransform().Position().z, z[0]);
    for (auto& detect : motor->fieldDetects) detect->isCameraHere = false;
    for (int n = 0; n < 5; ++n) advance();
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(motor->FieldManag[k]->Field->GetTransform().Position().z, z[k] + Tromlet::CameraMotor::kPitchLength,
                    1e-3f);
    EXPECT_EQ(motor->i, 5);
    advance();
    EXPECT_EQ(motor->i, 0) << "the sixth advance only wraps the index";
    EXPECT_NEAR(motor->FieldManag[0]->Field->GetTransform().Position().z, z[0] + Tromlet::CameraMotor::kPitchLength,
                1e-3f);
}

// The real sensors: over a long run of goals the camera always has pitch under it.
TEST_F(RoundTest, ThePitchNeverEndsUnderTheCamera) {
    Play();
    for (int goal = 0; goal < 24; ++goal) {
        effect->Goal = true;
        effect->isGoalGateMove = true;
        Run(30);
        float camera = motor->GetTransform().Position().z;
        bool top = false, bottom = false;
        for (auto& field : motor->FieldManag) {
            float centre = field->Field->GetTransform().Position().z;
            float half = Tromlet::Pitch::kSegmentLength / 2 + 0.01f;
            top |= std::abs(centre - (camera + 8.8f)) <= half;
            bottom |= std::abs(centre - (camera - 8.8f)) <= half;
        }
        ASSERT_TRUE(top && bottom) << "a hole in view after " << goal + 1 << " advances";
    }
}

}  // namespace
