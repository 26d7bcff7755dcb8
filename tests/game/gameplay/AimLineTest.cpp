#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputEvent.h"
#include "engine/physics/Contact.h"
#include "game/gameplay/AimLine.h"
#include "game/gameplay/FieldActors.h"
#include "tests/game/gameplay/RoundStage.h"

namespace {

using engine::Vec3;

// Notes the first solid thing the ball meets other than the turf, and where the ball was then.
class FirstMeeting : public engine::Component {
public:
    engine::Collider* first = nullptr;
    Vec3 at;
    void OnEnterContact(const engine::Contact& contact) override {
        if (first || contact.object->Name() == "Ground") return;
        first = contact.collider;
        at = GetTransform().Position();
    }
};

class AimLineTest : public RoundStage {
protected:
    void SetUp() override {
        RoundStage::SetUp();
        aim = world->FindFirst<Tromlet::AimLine>(true);
        auto* keeper = world->FindFirst<GoalKeeper>(true);
        ASSERT_TRUE(aim && keeper && aim->Line && aim->TapMarker);
        Play();
        // The keeper holds still in the middle of his sway, so the shot meets what the aim saw.
        keeper->speed = 0;
        keeper->rotY = 0;
        Run(2);
    }
    void PlaceBall(float x, float zFromLine) {
        BallBody().Teleport({GateAt().x + x, BallAt().y, GateAt().z + zFromLine});
        BallBody().Stop();
        Run(2);
    }
    // A finger put down and kept there, then taken away without lifting (no kick).
    void FingerDown(engine::Vec2 at) {
        touches->Push(engine::InputEvent::Finger(engine::InputEventType::FingerDown, Now() + 0.01, 7, at));
        Run(3);
    }
    void FingerAway(engine::Vec2 at) {
        touches->Push(engine::InputEvent::Finger(engine::InputEventType::FingerCancel, Now() + 0.01, 7, at));
        Run(3);
    }

    Tromlet::AimLine* aim = nullptr;
};

// For shots towards the touchline, the keeper, the back of the net and the boards wide of the
// goal, the line ends where the shot from that touch then meets something first.
TEST_F(AimLineTest, TheLineEndsWhereTheKickFromThatPointFirstSendsTheBall) {
    struct Case {
        const char* name;
        float x, zFromLine;  // the ball, from the goal's centre
        Vec3 towards;        // the way the ball should go
        const char* meets;   // the object it meets first
    };
    const float wide = GateAt().x > Tromlet::Pitch::kCentreX ? -3.0f : 3.0f;
    const Case cases[] = {
        {"touchline", 0, -5, {wide > 0 ? 1.0f : -1.0f, 0, 0.25f}, "Walls"},
        {"keeper", 0, -3, {0, 0, 1}, "Body"},
        {"net", 1.0f, -2, {0, 0, 1}, "FrameSides"},
        {"boards", wide, -1.5f, {0, 0, 1}, "Wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceBall(c.x, c.zFromLine);
        engine::Vec2 touch = Behind(BallAt() + c.towards);
        FingerDown(touch);
        ASSERT_TRUE(aim->Shown().inReach);
        EXPECT_TRUE(aim->LineShown());
        ASSERT_NE(aim->Shown().first, nullptr);
        EXPECT_EQ(aim->Shown().first->Owner().Name(), c.meets);
        EXPECT_EQ(Tromlet::AimLine::ColourOf(*aim->TapMarker).r, aim->InReach.r);
        Vec3 end = aim->Shown().end;
        FingerAway(touch);
        EXPECT_FALSE(aim->LineShown()) << "no finger, no kick: no line";

        auto& meeting = BallObject().Add<FirstMeeting>();
        touches->DoubleTap(Now() + 0.01, touch);
        RunSeconds(0.8);
        ASSERT_NE(meeting.first, nullptr);
        EXPECT_EQ(meeting.first, aim->Shown().first) << "met " << meeting.first->Owner().Name();
        EXPECT_LT((meeting.at - end).Length(), 0.7f) << "within one physics step of the line's end";
        meeting.Destroy();
        // A goal on the way to the net holds input until the camera has moved on.
        RunSeconds(2);
    }
}

TEST_F(AimLineTest, OutOfReachTheRingTurnsRedAndNoLineIsDrawnAndAKickLeavesAFadingLine) {
    PlaceBall(0, -5);
    engine::Vec2 far = ScreenOf(BallAt() + Vec3{2.5f, 0, -0.5f});
    FingerDown(far);
    EXPECT_FALSE(aim->Shown().inReach);
    EXPECT_FALSE(aim->LineShown());
    EXPECT_FALSE(aim->End->ActiveSelf());
    EXPECT_EQ(Tromlet::AimLine::ColourOf(*aim->TapMarker).r, aim->OutOfReach.r);
    EXPECT_EQ(Tromlet::AimLine::ColourOf(*aim->TapMarker).g, aim->OutOfReach.g);
    EXPECT_TRUE(aim->Ring->ActiveSelf());
    EXPECT_EQ(Tromlet::AimLine::ColourOf(*aim->Ring).r, aim->OutOfReach.r);
    FingerAway(far);

    // After a shot the line stays where it was and fades out over half a second.
    engine::Vec2 behind = Behind(BallAt() + Vec3{0.3f, 0, 1});
    touches->DoubleTap(Now() + 0.01, behind);
    RunSeconds(0.2 + 0.05 + 0.1);
    EXPECT_TRUE(aim->LineShown());
    EXPECT_GT(aim->LineAlpha(), 0.2f);
    EXPECT_LT(aim->LineAlpha(), 1.0f);
    RunSeconds(0.5);
    EXPECT_FALSE(aim->LineShown());
}

// On a desktop the pointer aims before any click: the ring under it, the line from the ball.
TEST_F(AimLineTest, TheMousePointerAimsBeforeAnyClick) {
    PlaceBall(0, -5);
    Run(2);
    EXPECT_FALSE(aim->LineShown()) << "no pointer has moved yet";
    engine::Vec2 behind = Behind(GateAt());
    touches->Push(engine::InputEvent::Mouse(engine::InputEventType::MouseMove, Now() + 0.01, behind));
    Run(3);
    EXPECT_TRUE(aim->Shown().inReach);
    EXPECT_TRUE(aim->LineShown());
    EXPECT_TRUE(aim->Ring->ActiveSelf());
    EXPECT_EQ(User().Dribble, 0) << "hovering kicks nothing";
    EXPECT_NEAR(aim->Shown().end.x, BallAt().x, 0.3f) << "straight up the pitch";
}

}  // namespace
