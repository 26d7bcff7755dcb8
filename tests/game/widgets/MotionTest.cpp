/*
 * Steps the motion widgets through frames of a fixed length, 0.1 s unless a test says otherwise,
 * and compares positions, scales, rotations, colours and callbacks with values worked out from
 * speed and time. MotionFixture owns the world and a root object; a component is either added
 * straight to an object or made through Build when its values must be in place before it wakes.
 * That difference matters for widgets that read their settings or their starting position only
 * once, on waking. The last tests cover two small relays, one to animator triggers and one to text
 * listeners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "game/widgets/Flicker.h"
#include "game/widgets/ForwardInfinite.h"
#include "game/widgets/OnFinishAnimation.h"
#include "game/widgets/RectRollPlayer.h"
#include "game/widgets/RotateInfinite.h"
#include "game/widgets/TransformMover.h"
#include "game/widgets/TransitionAnimation.h"
#include "game/widgets/TweenColorAlpha.h"
#include "game/widgets/TweenScale.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using namespace Tromlet;

// Compares with a tolerance because positions summed over many frames pick up rounding errors;
// longer runs pass a wider one.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct MotionFixture : ::testing::Test {
    engine::World world;
    SceneObject& root = world.CreateObject("Root");

    void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) world.Frame(dt);
    }
    // An object made from a template whose builder sets the component's scene values, as the
    // game's scenes do; the component wakes once the builder is done.
    template <class T>
    T& Build(std::function<void(T&)> values, SceneObject* parent = nullptr) {
        // A new address for each call, so that one test can build several components without their
        // templates clashing.
        const std::string address = "Template" + std::to_string(++_templates);
        // The setter is captured by value because the world keeps the builder after this call has
        // returned.
        world.RegisterTemplate(address, [values](SceneObject& object) { values(object.Add<T>()); });
        return *world.Instantiate(address, parent).Get<T>();
    }

private:
    int _templates = 0;
};

// --- TransitionAnimation --------------------------------------------------------------------

struct SlideCase {
    TransitionAnimation::Direction type;
    // An offset from the origin, not a position: the test adds the origin to it.
    Vec3 target;
};

class TransitionAnimationTest : public MotionFixture, public ::testing::WithParamInterface<SlideCase> {
protected:
    SceneObject& canvas = world.CreateObject("Canvas");
    SceneObject& banner = world.CreateObject("Banner", &canvas);
    TransitionAnimation* slide = nullptr;

    void SetUp() override {
        canvas.Add<engine::Canvas>().SetScreenSize(engine::Vec2{1080, 1920});
        auto& rect = banner.Add<engine::LayoutRect>();
        rect.SetAnchoredPosition({10, 20});
        // The setter refers to a local of SetUp, which is fine because Build runs it before
        // returning. Type is left at its default here; the tests that need another direction set
        // it before Play.
        slide = &Build<TransitionAnimation>([&rect](TransitionAnimation& s) {
            s.Rect = &rect;
            s.Distance = 100;
            s.Duration = 1;
        });
    }
    Vec3 Position() const { return banner.GetTransform().LocalPosition(); }
};

TEST_P(TransitionAnimationTest, SlidesFromTheOriginToTheTargetOverTheDuration) {
    Vec3 origin = Position();
    slide->Type = GetParam().type;
    Vec3 target = origin + GetParam().target;
    slide->Play();
    // Play itself places the element on the origin, before any frame runs.
    ExpectNear(Position(), origin);
    Frames(5);
    // Half of the one-second duration has passed, and the motion is linear, so the element is
    // halfway.
    ExpectNear(Position(), engine::Lerp(origin, target, 0.5f), 1e-3f);
    Frames(5);
    ExpectNear(Position(), target);
    // Every play starts again from the origin, wherever the element is.
    slide->Play();
    ExpectNear(Position(), origin);
}

INSTANTIATE_TEST_SUITE_P(Directions, TransitionAnimationTest,
                         ::testing::Values(SlideCase{TransitionAnimation::Direction::Up, {0, 100, 0}},
                                           SlideCase{TransitionAnimation::Direction::Down, {0, -100, 0}},
                                           SlideCase{TransitionAnimation::Direction::Right, {100, 0, 0}},
                                           SlideCase{TransitionAnimation::Direction::Left, {-100, 0, 0}}));

// A plain TEST_F on the parameterised fixture has no parameter, so GetParam must not be called.
// Type keeps its default, which the last check shows to be Up.
TEST_F(TransitionAnimationTest, TheOriginIsWhereTheSceneCreatedTheElement) {
    // The element is moved away before the first frame; a play still starts from the origin.
    Vec3 origin = Position();
    EXPECT_EQ(slide->Origin(), origin);
    banner.Get<engine::LayoutRect>()->SetAnchoredPosition({300, 400});
    // An origin read as late as the first frame would be the moved position, and the checks below
    // would fail.
    Frames(1);
    slide->Play();
    ExpectNear(Position(), origin);
    Frames(10);
    ExpectNear(Position(), origin + Vec3{0, 100, 0});
}

TEST_F(MotionFixture, TransitionWithZeroDurationJumpsAndResetReturnsToTheOrigin) {
    SceneObject& element = world.CreateObject("Element", &root);
    auto& rect = element.Add<engine::LayoutRect>();
    // Taken before the component exists, so it does not depend on what the component records.
    Vec3 origin = element.GetTransform().LocalPosition();
    auto& slide = Build<TransitionAnimation>([&rect](TransitionAnimation& s) {
        s.Rect = &rect;
        s.Type = TransitionAnimation::Direction::Left;
        s.Distance = 50;
        // With no duration the target is reached inside Play; no frame runs in this test.
        s.Duration = 0;
    });
    slide.Play();
    ExpectNear(element.GetTransform().LocalPosition(), origin + Vec3{-50, 0, 0});
    slide.ResetAnimation();
    ExpectNear(element.GetTransform().LocalPosition(), origin);
}

// --- Flicker --------------------------------------------------------------------------------

struct FlickerTest : MotionFixture {
    SceneObject& a = world.CreateObject("A", &root);
    SceneObject& b = world.CreateObject("B", &root);
    Flicker& flicker = root.Add<Flicker>();
    int calls = 0;

    FlickerTest() { flicker.Objects = {&a, &b}; }
    // Not the opposite of Hidden: with one object on and the other off both are false, so a blink
    // that reaches only part of the list fails either check.
    bool Shown() const { return a.ActiveSelf() && b.ActiveSelf(); }
    bool Hidden() const { return !a.ActiveSelf() && !b.ActiveSelf(); }
};

TEST_F(FlickerTest, ZeroSecondsCallsBackAtOnceWithoutHiding) {
    flicker.SetFlicker(0, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Shown());
}

TEST_F(FlickerTest, OneSecondBlinksAndEndsShownAtOnePointTwoSeconds) {
    // A blink is 0.2 s hidden and 0.2 s shown. One second is two and a half blinks, and the third
    // is played to its end, hence 1.2 s.
    flicker.SetFlicker(1, [&] { ++calls; });
    EXPECT_TRUE(Hidden());
    Frames(2);  // 0.2 s: shown again
    EXPECT_TRUE(Shown());
    Frames(2);  // 0.4 s: the second blink
    EXPECT_TRUE(Hidden());
    Frames(7);  // 1.1 s
    EXPECT_EQ(calls, 0);
    Frames(1);  // 1.2 s
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(flicker.IsFlickering());
}

TEST_F(FlickerTest, AWholeNumberOfBlinksEndsWithoutAnExtraOne) {
    // Exactly two blinks of 0.4 s. A rounding error in the summed time must not count as time
    // left, which would add a third blink and put the callback off to 1.2 s.
    flicker.SetFlicker(0.8f, [&] { ++calls; });
    Frames(8);
    EXPECT_EQ(calls, 1);
}

TEST_F(FlickerTest, StopOrDisableShowsEverythingAndDropsTheCallback) {
    flicker.SetFlicker(2, [&] { ++calls; });
    EXPECT_TRUE(Hidden());
    flicker.StopFlicker();
    EXPECT_TRUE(Shown());

    flicker.SetFlicker(2, [&] { ++calls; });
    // Disabling ends a flicker just as StopFlicker does. The 3 s that follow outlast both
    // flickers, so either dropped callback would have been counted.
    flicker.SetEnabled(false);
    EXPECT_TRUE(Shown());
    Frames(30);
    EXPECT_EQ(calls, 0);

    // A new flicker replaces the old one and only its own callback runs.
    flicker.SetEnabled(true);
    // Adds 10 rather than 1, so the total tells which callback ran: 1 means only the newer one.
    flicker.SetFlicker(2, [&] { calls += 10; });
    flicker.SetFlicker(0.4f, [&] { ++calls; });
    Frames(30);
    EXPECT_EQ(calls, 1);
}

// --- TweenScale and TweenColorAlpha -----------------------------------------------------------

TEST_F(MotionFixture, TweenScaleStepsAtItsSpeedAndLandsOnTo) {
    auto& tween = root.Add<TweenScale>();
    tween.From = {1, 1, 1};
    tween.To = {2, 1, 1};
    tween.Speed = 3;  // 0.3 per 0.1 s frame
    // Lets the component have its first frame before Play is called.
    Frames(1);
    tween.Play();
    ExpectNear(root.GetTransform().LocalScale(), {1, 1, 1});
    Frames(1);
    ExpectNear(root.GetTransform().LocalScale(), {1.3f, 1, 1});
    Frames(3);  // 1.6, 1.9, then 2 without overshooting
    ExpectNear(root.GetTransform().LocalScale(), {2, 1, 1});
    // IsPlaying is checked one frame after the landing, so the tween may still count as playing in
    // the frame that reaches To.
    Frames(1);
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(MotionFixture, TweenScaleStartingWithinTheToleranceSnapsOnTheFirstFrame) {
    SceneObject& scaled = world.CreateObject("Scaled", &root);
    auto& tween = root.Add<TweenScale>();
    tween.Object = &scaled;
    tween.From = {1.005f, 1, 1};
    tween.To = {1, 1, 1};
    // At this speed a frame covers 0.00001, so the gap of 0.005 would take 500 frames. Arriving on
    // the first one can only come from the tolerance.
    tween.Speed = 0.0001f;
    Frames(1);
    tween.Play();
    Frames(1);
    // An exact comparison: the snap must set To itself and not stop close to it.
    EXPECT_EQ(scaled.GetTransform().LocalScale(), Vec3(1, 1, 1));
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(MotionFixture, TweenColorAlphaEasesTheAlphaAndKeepsTheColour) {
    auto& label = root.Add<engine::Label>();
    label.color = {0.2f, 0.4f, 0.6f, 1};
    auto& tween = root.Add<TweenColorAlpha>();
    tween.Graphic = &label;
    tween.From = 0;
    tween.To = 1;
    // Here Speed scales a share of what is left, not a fixed step: 0.1 s times 5 closes half of
    // the remaining gap in every frame.
    tween.Speed = 5;
    Frames(1);
    tween.Play();
    EXPECT_FLOAT_EQ(label.color.a, 0);
    Frames(1);  // 0 + 0.1 * (1 - 0) * 5
    EXPECT_NEAR(label.color.a, 0.5f, 1e-5f);
    Frames(1);  // half of the rest
    EXPECT_NEAR(label.color.a, 0.75f, 1e-5f);
    // Halving alone would still leave a gap of about 0.00024 after these ten frames, more than
    // EXPECT_FLOAT_EQ allows, so the tween has to snap to To once it is near.
    Frames(10);
    EXPECT_FLOAT_EQ(label.color.a, 1);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(label.color.r, 0.2f);
    EXPECT_FLOAT_EQ(label.color.g, 0.4f);
    EXPECT_FLOAT_EQ(label.color.b, 0.6f);
}

// --- TransformMover -------------------------------------------------------------------------

struct MoverTest : MotionFixture {
    SceneObject& source = world.CreateObject("Source");
    SceneObject& target = world.CreateObject("Target");
    SceneObject& mover = world.CreateObject("Mover");
    // Sits on the root and moves another object, so the mover itself carries no component.
    TransformMover& move = root.Add<TransformMover>();

    MoverTest() {
        target.GetTransform().SetPosition({10, 0, 0});
        move.Object = &mover;
        move.Source = &source;
        move.Target = &target;
        // One unit per frame of 0.1 s, so frame counts read as distances.
        move.Speed = 10;
        Frames(1);
    }
    Vec3 Position() const { return mover.GetTransform().Position(); }
};

TEST_F(MoverTest, MovesTowardTheMarkerFollowingItWhenItMoves) {
    move.MoveToTarget();
    Frames(3);
    ExpectNear(Position(), {3, 0, 0});
    target.GetTransform().SetPosition({3, 4, 0});  // now 4 units straight up from the mover
    Frames(2);
    ExpectNear(Position(), {3, 2, 0});
    // Two units are left; the third frame gives the move room to register its end.
    Frames(3);
    ExpectNear(Position(), {3, 4, 0});
    EXPECT_FALSE(move.IsMoving());
    move.MoveToSource();
    // The way back from {3, 4, 0} is 5 units long, so ten frames are more than enough and the rest
    // must not carry it past the source.
    Frames(10);
    ExpectNear(Position(), {0, 0, 0});
}

TEST_F(MoverTest, ResetToTargetDuringAMoveStopsItOnTheTarget) {
    move.MoveToSource();
    // Puts the mover between both markers while a move is running, so that stopping where it is
    // and jumping to the target give different results.
    mover.GetTransform().SetPosition({5, 0, 0});
    Frames(1);
    move.ResetToTarget();
    ExpectNear(Position(), {10, 0, 0});
    EXPECT_FALSE(move.IsMoving());
    // Were the old move still running, it would pull the mover back toward the source in these
    // frames.
    Frames(3);
    ExpectNear(Position(), {10, 0, 0});
    move.ResetToSource();
    ExpectNear(Position(), {0, 0, 0});
}

// --- endless motions ------------------------------------------------------------------------

TEST_F(MotionFixture, RotateInfiniteDefaultsTurnFiftyDegreesASecondClockwiseAboutOwnX) {
    // A tilted object: the turn is about its own x axis, not the world's.
    root.GetTransform().SetLocalRotation(engine::Quat::AxisAngle({0, 1, 0}, 90));
    // Added with no values set, since the defaults are what is tested here.
    root.Add<RotateInfinite>();
    Frames(10);  // one second
    // The turn is multiplied on the right of the tilt, which applies it about the object's own
    // axis; on the left it would be about the world's. The minus sign is the clockwise sense.
    engine::Quat expected = engine::Quat::AxisAngle({0, 1, 0}, 90) * engine::Quat::AxisAngle({1, 0, 0}, -50);
    engine::Quat actual = root.GetTransform().LocalRotation();
    float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f);
}

TEST_F(MotionFixture, ForwardInfiniteMovesInPhysicsStepsCappedAtOneUnitAStep) {
    auto& slow = Build<ForwardInfinite>([](ForwardInfinite& f) { f.Speed = 5; });
    // 1000 units a second would be 20 per step of 0.02 s, which is capped at 1. IsBackward turns
    // Right into negative x, so 25 steps end at -25.
    auto& fast = Build<ForwardInfinite>([](ForwardInfinite& f) {
        f.Speed = 1000;
        f.Move = ForwardInfinite::Direction::Right;
        f.IsBackward = true;
    });
    auto& waiting = Build<ForwardInfinite>([](ForwardInfinite& f) { f.UseStart = true; });
    SceneObject& fastObject = fast.Owner();
    SceneObject& waitingObject = waiting.Owner();
    // Set up when they woke: moving (or waiting for StartMove) before any frame.
    EXPECT_TRUE(slow.IsMoving());
    EXPECT_FALSE(waiting.IsMoving());
    Frames(1);  // physics steps reach a component after its first frame
    Frames(5);  // 25 steps of 0.02 s
    // 5 units a second make 0.1 per step, and 25 steps make 2.5, along z because no direction was
    // set.
    ExpectNear(slow.Owner().GetTransform().Position(), {0, 0, 2.5f}, 1e-3f);
    ExpectNear(fastObject.GetTransform().Position(), {-25, 0, 0}, 1e-3f);
    ExpectNear(waitingObject.GetTransform().Position(), {0, 0, 0});
    waiting.StartMove();
    // Another 25 steps. The expected 0.5 is 0.02 per step, a default speed of one unit a second.
    Frames(5);
    ExpectNear(waitingObject.GetTransform().Position(), {0, 0, 0.5f}, 1e-3f);
    // Stopping leaves the object where it is; it does not return to its start.
    waiting.StopMove();
    Frames(5);
    ExpectNear(waitingObject.GetTransform().Position(), {0, 0, 0.5f}, 1e-3f);
}

TEST_F(MotionFixture, ForwardInfiniteStoppedBeforeItsFirstFrameStaysStopped) {
    auto& mover = Build<ForwardInfinite>([](ForwardInfinite& f) { f.Speed = 5; });
    // The component has been moving since it woke. Its first frame, still to come, must not set it
    // going again.
    mover.StopMove();
    Frames(5);
    EXPECT_FALSE(mover.IsMoving());
    ExpectNear(mover.Owner().GetTransform().Position(), {0, 0, 0});
}

TEST_F(MotionFixture, RotateInfiniteTakesItsSenseAndAxisWhenItWakes) {
    // Counter-clockwise about z at 90 degrees a second, as built; a later change of the flag
    // does not turn it round.
    auto& spin = Build<RotateInfinite>([](RotateInfinite& r) {
        // 90 degrees a second over ten frames of 0.1 s give the quarter turn expected below,
        // positive because it is counter-clockwise.
        r.Speed = 90;
        r.IsClockWise = false;
        r.Type = RotateInfinite::Direction::Z;
    });
    spin.IsClockWise = true;
    Frames(10);
    engine::Quat expected = engine::Quat::AxisAngle({0, 0, 1}, 90);
    engine::Quat actual = spin.Owner().GetTransform().LocalRotation();
    float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4f);
}

TEST_F(MotionFixture, RectRollPlayerFiresTheTriggerOfEachCall) {
    auto& animator = root.Add<engine::Animator>();
    // In the order of the calls below. For PlayEnter and PlayExit, true stands for the left side.
    const char* triggers[] = {"SetActive",      "SetDeactive", "EnterFromLeft",
                              "EnterFromRight", "ExitToLeft",  "ExitToRight"};
    for (const char* t : triggers) animator.AddTrigger(t);
    auto& roll = root.Add<RectRollPlayer>();
    roll.Animator = &animator;
    roll.SetActive(true);
    roll.SetActive(false);
    roll.PlayEnter(true);
    roll.PlayEnter(false);
    roll.PlayExit(true);
    roll.PlayExit(false);
    // No frame runs between the calls, so nothing consumes the triggers and all six are still set.
    // This cannot show which call set which trigger; the second animator settles that for one of
    // them.
    for (const char* t : triggers) EXPECT_TRUE(animator.IsTriggerSet(t)) << t;

    // Each call sets its own trigger only.
    auto& other = world.CreateObject("Other").Add<engine::Animator>();
    for (const char* t : triggers) other.AddTrigger(t);
    roll.Animator = &other;
    roll.PlayExit(true);
    EXPECT_TRUE(other.IsTriggerSet("ExitToLeft"));
    EXPECT_FALSE(other.IsTriggerSet("ExitToRight"));
    EXPECT_FALSE(other.IsTriggerSet("SetActive"));
}

TEST_F(MotionFixture, OnFinishAnimationPassesTheTextToEveryListener) {
    auto& relay = root.Add<OnFinishAnimation>();
    std::vector<std::string> heard;
    relay.Events.AddBoundListener([&](const std::string& s) { heard.push_back("bound:" + s); });
    relay.Events.AddListener([&](const std::string& s) { heard.push_back("added:" + s); });
    relay.OnFinish("GoalShown");
    // The comparison includes the order: the bound listener hears the text before the added one.
    EXPECT_EQ(heard, (std::vector<std::string>{"bound:GoalShown", "added:GoalShown"}));
}

}  // namespace
