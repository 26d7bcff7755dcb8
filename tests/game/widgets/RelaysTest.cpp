/*
 * Runs the input and contact relays in a real world, one frame at a time, and compares what their
 * listeners record with an expected list. Keys, fingers and mouse moves are queued in a scripted
 * input source, stamped with the world's current time, and take effect in the frames run
 * afterwards. The circle tests store the detector's answer after each step, so an answer can be
 * tied to the frame that gave it. The contact tests use physics bodies instead of scripted input.
 * Popup state is static, so the shared fixture clears it before and after each of its tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "game/popups/PopupBase.h"
#include "game/widgets/CircleGestureDetector.h"
#include "game/widgets/ContactCallbacks.h"
#include "game/widgets/InputRelays.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Key;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

// The reference members are built in declaration order: the input system needs the world, and the
// scripted source needs the input system. Moving one above what it uses would read an object that
// does not exist yet.
struct RelaysTest : ::testing::Test {
    engine::World world;
    engine::Input& input = world.AddSystem<engine::Input>();
    engine::ScriptedInputSource& script =
        static_cast<engine::ScriptedInputSource&>(input.AddSource(std::make_unique<engine::ScriptedInputSource>()));

    RelaysTest() {
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
    }
    // This body runs before the members are destroyed, so the static stack is emptied while the
    // world that made its popups still exists, and no entry reaches the next test.
    ~RelaysTest() override {
        Tromlet::PopupBase::PopupStack.clear();
        Tromlet::PopupBase::AlredyTriggerClose = false;
    }
    // Scripted events carry this time. It is read before the next frame runs, so an event queued
    // now belongs to the frame that follows.
    double Now() const { return world.GetTime().UnscaledTime(); }
    void Frame() { world.Frame(kFrame); }
    void Push(InputEventType type, uint64_t finger, Vec2 p) { script.Push(InputEvent::Finger(type, Now(), finger, p)); }
    void PushMouse(InputEventType type, Vec2 p) { script.Push(InputEvent::Mouse(type, Now(), p)); }
};

// --- circle gesture -------------------------------------------------------------------------------

struct CircleGestureTest : RelaysTest {
    Tromlet::CircleGestureDetector& detector = world.CreateObject("Gesture").Add<Tromlet::CircleGestureDetector>();
    // A loop of radius 80 around the screen's middle, 15 pixels a frame; `done` records each answer.
    std::vector<bool> done;
    // Filled in step with `done`: entry i of both lists comes from the same frame, which lets a
    // test look up the count at the moment the answer turned true.
    std::vector<int> counts;
    Vec2 centre{270, 480};
    float angle = 0;
    // Chooses which kind of event the helpers push. It has to agree with the detector's UseTouch,
    // so a test sets the two together.
    bool mouse = false;

    // The angle is kept between calls and never reset, so a later stroke starts where the last one
    // ended instead of jumping across the circle.
    Vec2 OnCircle() const { return centre + Vec2{80 * std::cos(angle), 80 * std::sin(angle)}; }
    void Down() {
        if (mouse) PushMouse(InputEventType::MouseButtonDown, OnCircle());
        else Push(InputEventType::FingerDown, 1, OnCircle());
        Step();
    }
    void Up() {
        if (mouse) PushMouse(InputEventType::MouseButtonUp, OnCircle());
        else Push(InputEventType::FingerUp, 1, OnCircle());
        Step();
    }
    void Step() {
        Frame();
        done.push_back(detector.IsGestureDone());
        counts.push_back(detector.LoopCount());
    }
    // Moves on along the circle for the given path length.
    void Draw(float length) {
        // Each step turns the angle by 15/80 = 0.1875 radians, which is 15 pixels of arc.
        // Draw(450) makes 30 steps, or 5.6 radians: a little less than the full 6.28, yet the
        // tests expect it to count as one loop.
        for (float drawn = 0; drawn < length; drawn += 15) {
            angle += 15.0f / 80;
            Vec2 p = OnCircle();
            if (mouse) PushMouse(InputEventType::MouseMove, p);
            else Push(InputEventType::FingerMove, 1, p);
            Step();
        }
    }
    // Swings 20 pixels to either side of the current point, so successive moves are 40 pixels
    // apart and reverse direction each time. The angle stays as it was.
    void Zigzag() {
        for (int i = 0; i < 12; ++i) {
            Vec2 p = OnCircle() + Vec2{i % 2 ? 20.0f : -20.0f, 0};
            if (mouse) PushMouse(InputEventType::MouseMove, p);
            else Push(InputEventType::FingerMove, 1, p);
            Step();
        }
    }
    // Gives the index of the first true answer, or -1 when there was none. The index fits `counts`
    // as well.
    int FirstTrue() const {
        for (size_t i = 0; i < done.size(); ++i)
            if (done[i]) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(CircleGestureTest, TwoSmoothLoopsAnswerOnTheFrameThatCompletesTheSecond) {
    // The mouse first: its release leaves the count at 0 for the finger's run.
    for (bool viaMouse : {true, false}) {
        SCOPED_TRACE(viaMouse ? "mouse" : "finger");
        detector.UseTouch = !viaMouse;
        mouse = viaMouse;
        done.clear();
        counts.clear();
        Down();
        // Three circumferences, about 1508 pixels or 101 steps, so there is room for the second
        // loop and at least one more after it.
        Draw(3 * 2 * 3.1416f * 80);
        int first = FirstTrue();
        // Rules out -1 and also index 0, since counts[first - 1] is read below.
        ASSERT_GT(first, 0);
        // True first on the frame on which the count reached two, and for each loop after it.
        EXPECT_EQ(counts[first], 2);
        // The frame before still stood at one loop, so the answer came neither early nor late.
        EXPECT_EQ(counts[first - 1], 1);
        EXPECT_GE(std::count(done.begin(), done.end(), true), 2);
        // Taken before the release, because Up runs a frame in which the mouse path sets the count
        // back to 0.
        int drawn = detector.LoopCount();
        Up();
        EXPECT_EQ(detector.LoopCount(), viaMouse ? 0 : drawn) << "a lifted mouse button resets, a lifted finger keeps";
        Frame();
    }
}

TEST_F(CircleGestureTest, AZigzagResetsTheCountAndAStillFingerAddsNothing) {
    detector.UseTouch = true;
    Down();
    Draw(450);
    ASSERT_EQ(detector.LoopCount(), 1);
    // The offset used below is about 4.2 pixels long, so none of the five moves may add a sample,
    // though each one arrives as a real event.
    size_t before = detector.SampleCount();
    for (int i = 0; i < 5; ++i) {
        Push(InputEventType::FingerMove, 1, OnCircle() + Vec2{3, 3});  // within 10 pixels
        Step();
    }
    EXPECT_EQ(detector.SampleCount(), before);
    Draw(60);
    Zigzag();
    EXPECT_EQ(detector.LoopCount(), 0);
}

TEST_F(CircleGestureTest, LiftingTheFingerKeepsTheCountAndASecondFingerResetsIt) {
    detector.UseTouch = true;
    Down();
    Draw(450);
    ASSERT_EQ(detector.LoopCount(), 1);
    Up();
    for (int i = 0; i < 5; ++i) Step();  // no finger down for a while
    EXPECT_EQ(detector.LoopCount(), 1);
    // The samples of the stroke are dropped on release while the loop count stays. That is what
    // lets two separate strokes add up to the gesture.
    EXPECT_EQ(detector.SampleCount(), 0u);
    // The second loop, after lifting, completes the gesture.
    Down();
    Draw(450);
    EXPECT_EQ(detector.LoopCount(), 2);
    EXPECT_TRUE(std::count(done.begin(), done.end(), true) >= 1);
    // Finger 1 is still down here, as the second stroke was not lifted, so this makes two fingers
    // at once.
    Push(InputEventType::FingerDown, 2, {100, 100});
    Step();
    EXPECT_EQ(detector.LoopCount(), 0);
}

// --- keys -----------------------------------------------------------------------------------------

TEST_F(RelaysTest, TheJoystickTriggerFiresTheFirstKeyInItsOrderOnly) {
    auto& trigger = world.CreateObject("Remote").Add<Tromlet::JoystickTrigger>();
    std::vector<std::string> fired;
    trigger.LeftEvent.AddListener([&] { fired.push_back("Left"); });
    trigger.RightEvent.AddListener([&] { fired.push_back("Right"); });
    trigger.UpEvent.AddListener([&] { fired.push_back("Up"); });
    trigger.DownEvent.AddListener([&] { fired.push_back("Down"); });
    trigger.CenterEvent.AddListener([&] { fired.push_back("Center"); });
    struct Case {
        std::vector<Key> keys;
        std::vector<std::string> expected;
    };
    // The keys are listed in an order that differs from the answer: Down is pressed before Left
    // and still Left fires. The pairs show Left ahead of Down, Up ahead of the centre button, and
    // Right ahead of both. Escape belongs to no event.
    const Case cases[] = {
        {{Key::Down}, {"Down"}},
        {{Key::Down, Key::Left}, {"Left"}},
        {{Key::ControllerButton0, Key::Up}, {"Up"}},
        {{Key::ControllerButton0}, {"Center"}},
        {{Key::Right, Key::Down, Key::ControllerButton0}, {"Right"}},
        {{Key::Escape}, {}},
    };
    for (const Case& c : cases) {
        fired.clear();
        for (Key key : c.keys) script.PressKey(Now(), key, kFrame * 0.5);
        // The keys are held for half a frame, so three frames cover press and release, and the
        // next case starts with new presses.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(fired, c.expected) << ::testing::PrintToString(fired);
    }
}

TEST_F(RelaysTest, EscapeActionFiresOnlyWhileNoPopupIsOpenOrMoving) {
    auto& action = world.CreateObject("Back").Add<Tromlet::EscapeAction>();
    int fired = 0;
    action.Events.AddListener([&] { ++fired; });
    // Needed only as an entry for the stack; it is never opened.
    auto& popup = world.CreateObject("Info").Add<Tromlet::PopupBase>();
    auto press = [&] {
        script.PressKey(Now(), Key::Escape, kFrame * 0.5);
        for (int i = 0; i < 3; ++i) Frame();
    };
    Tromlet::PopupBase::PopupStack.emplace_back(&popup);
    press();
    EXPECT_EQ(fired, 0) << "a popup is open";
    Tromlet::PopupBase::PopupStack.clear();
    // The stack is empty now, so this flag alone must hold the action back.
    Tromlet::PopupBase::AlredyTriggerClose = true;
    press();
    EXPECT_EQ(fired, 0) << "a popup is closing";
    Tromlet::PopupBase::AlredyTriggerClose = false;
    // With both conditions gone the same press gets through, which shows that the two zeros above
    // were not caused by a key that never arrived.
    press();
    EXPECT_EQ(fired, 1);
}

// --- touch detector -------------------------------------------------------------------------------

TEST_F(RelaysTest, TheTouchDetectorFiresForItsPhasesOnItsOwnElementEvenUnderAnother) {
    world.AddSystem<engine::EventSystem>(&world);
    auto& canvas = world.CreateObject("Canvas");
    canvas.Add<engine::Canvas>();
    // Both boxes get the same size and parent and no position of their own, so the second one
    // covers the first completely.
    auto box = [&](const char* name) -> engine::SceneObject& {
        auto& o = world.CreateObject(name, &canvas);
        o.Add<engine::LayoutRect>().SetSizeDelta({400, 400});
        o.Add<engine::UiImage>();
        return o;
    };
    auto& pad = box("Pad");
    box("Cover");  // drawn over the pad, hiding it from ordinary clicks
    auto& detector = pad.Add<Tromlet::TouchDetector>();
    int fired = 0;
    detector.Events.AddListener([&] { ++fired; });
    Vec2 middle = pad.Get<engine::LayoutRect>()->ScreenRect().Center();

    detector.PhaseDetections = {engine::TouchPhase::Began};
    // The finger rests for 0.3 s, about 18 frames, and the 30 frames run past its release. A
    // detector that ignored the phase would count far more than one.
    script.Hold(Now(), middle, 0.3);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(fired, 1) << "once when the finger lands, not while it rests";

    fired = 0;
    detector.PhaseDetections = {engine::TouchPhase::Stationary};
    script.Hold(Now(), middle, 0.1);
    for (int i = 0; i < 12; ++i) Frame();
    // A resting finger fires again on each stationary frame; 0.1 s is about six frames, so the
    // bound leaves room for the landing and lifting ones.
    EXPECT_GT(fired, 2);

    fired = 0;
    detector.PhaseDetections = {engine::TouchPhase::Began, engine::TouchPhase::Ended};
    // A tap produces both phases asked for, so only its position can keep the count at 0.
    script.Tap(Now(), {5, 5});  // off the pad
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(fired, 0);
}

// --- contacts -------------------------------------------------------------------------------------

TEST(ContactRelays, CollisionsAndTriggersRelayEnterStayAndExit) {
    using namespace physics_test;
    engine::World world;
    engine::SceneObject& floor = StaticBox(world, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    engine::SceneObject& platform = StaticBox(world, "Platform", {0, 0.5f, 0}, {2, 1, 2});
    engine::SceneObject& gate = StaticBox(world, "Gate", {2.2f, 0.5f, 0}, {0.5f, 2, 2});
    gate.Get<engine::BoxCollider>()->isTrigger = true;
    engine::SceneObject& ball = Ball(world, "Ball", {-0.7f, 1.25f, 0});
    // The ball starts above the platform at x -0.7 and moves towards the gate at x 2.2, so it
    // leaves the platform and then passes through the gate in one run.
    ball.Get<engine::RigidBody>()->SetVelocity({2, 0, 0});
    (void)floor;

    std::vector<std::string> contacts, triggers;
    auto& onPlatform = platform.Add<Tromlet::CollisionCallback>();
    onPlatform.OnEnter.AddListener([&](const engine::Contact& c) { contacts.push_back("Enter " + c.object->Name()); });
    onPlatform.OnStay.AddListener([&](const engine::Contact& c) { contacts.push_back("Stay " + c.object->Name()); });
    onPlatform.OnExit.AddListener([&](const engine::Contact& c) { contacts.push_back("Exit " + c.object->Name()); });
    auto& onGate = gate.Add<Tromlet::TriggerCallback>();
    onGate.OnEnter.AddListener([&](engine::Collider& c) { triggers.push_back("Enter " + c.Owner().Name()); });
    onGate.OnStay.AddListener([&](engine::Collider& c) { triggers.push_back("Stay " + c.Owner().Name()); });
    onGate.OnExit.AddListener([&](engine::Collider& c) { triggers.push_back("Exit " + c.Owner().Name()); });

    RunFrames(world, 240);
    // Stay repeats for as long as the contact lasts, and how often depends on the motion, so the
    // run is compared as the single entry with a star.
    EXPECT_EQ(Episodes(contacts), (std::vector<std::string>{"Enter Ball", "Stay Ball*", "Exit Ball"}));
    EXPECT_EQ(Episodes(triggers), (std::vector<std::string>{"Enter Ball", "Stay Ball*", "Exit Ball"}));
}

TEST(ContactRelays, ACollisionCallbackSaysWhenItsColliderCannotGiveContacts) {
    struct Case {
        const char* name;
        bool trigger;
        bool colliderAfter;
        bool collider;
        const char* error;
    };
    const Case cases[] = {
        {"solid", false, false, true, nullptr},
        {"solid, added after", false, true, true, nullptr},
        {"trigger", true, false, true, "Collider is Trigger, the collision Event will not function"},
        {"trigger, added after", true, true, true, "Collider is Trigger, the collision Event will not function"},
        {"none", false, false, false, "has no collider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        auto& o = world.CreateObject("Post");
        // Run before or after the callback is added, depending on the case. A solid collider added
        // second must give no error, so the check cannot be made at the moment the callback is
        // added.
        auto addCollider = [&] {
            if (c.collider) o.Add<engine::BoxCollider>().isTrigger = c.trigger;
        };
        if (!c.colliderAfter) addCollider();
        o.Add<Tromlet::CollisionCallback>();
        if (c.colliderAfter) addCollider();
        // The capture begins after the objects are set up, so the errors counted are those logged
        // during the three frames.
        engine::LogCapture log;
        physics_test::RunFrames(world, 3);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_EQ(log.CountContaining(c.error), 1);
        }
    }
}

}  // namespace
