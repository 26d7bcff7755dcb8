/*
 * Checks how controller events turn into key events, and how those keys then behave for a reader
 * of the input system. The table test feeds events straight into a ControllerMapping and compares
 * the resulting presses and releases as one string. The fixture tests instead queue events with
 * times in a scripted source, refresh the Input at chosen moments and ask for down, held and up.
 * Time therefore matters in the second group, while in the first the order of events decides the
 * result.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

using engine::ControllerButton;
using engine::ControllerEvent;
using engine::ControllerMapping;
using engine::InputEvent;
using engine::InputEventType;
using engine::Key;
using engine::Vec2;

// "+Up" for a press, "-Up" for a release, in order.
std::string Keys(const std::vector<InputEvent>& events) {
    // An event that is neither key down nor key up is written as "?", so a stray kind makes the
    // comparison fail instead of passing unseen.
    std::string text;
    for (const InputEvent& e : events) {
        if (!text.empty()) text += ' ';
        text += (e.type == InputEventType::KeyDown ? "+" : e.type == InputEventType::KeyUp ? "-" : "?");
        text += engine::KeyName(e.key);
    }
    return text;
}

// These helpers all use time 0, because the table compares the order of the resulting keys and not
// their times.
ControllerEvent Down(ControllerButton b, int pad = 0) { return ControllerEvent::Button(0, pad, b, true); }
ControllerEvent Up(ControllerButton b, int pad = 0) { return ControllerEvent::Button(0, pad, b, false); }
ControllerEvent Stick(float x, float y, int pad = 0) { return ControllerEvent::StickAt(0, pad, {x, y}); }
// The bool picks the axis: false is x, true is y. A single-axis event leaves the other axis at its
// last value, which the "one axis at a time" case depends on.
ControllerEvent StickX(float x) { return ControllerEvent::StickAxis(0, 0, false, x); }
ControllerEvent StickY(float y) { return ControllerEvent::StickAxis(0, 0, true, y); }
ControllerEvent Unplug(int pad = 0) { return ControllerEvent::Unplugged(0, pad); }

struct MappingCase {
    const char* name;
    std::vector<ControllerEvent> events;
    const char* keys;
};

TEST(ControllerMapping, ControllerHappeningsBecomeTheKeysTheGameReads) {
    using B = ControllerButton;
    // The stick cases pin down two thresholds. A push of 0.45 from rest presses nothing and 0.6
    // presses; once held, 0.35 keeps the key down and 0.2 lets it go. So 0.6, 1, 0.35, 0.9, 0.2
    // gives a single "+Right -Right". On a diagonal the larger component wins: (0.7, -0.6) is
    // Right. Moving from (0, 0.9) to (0.9, 0.5) releases Up before pressing Right. A reading of 5
    // still counts as Right, and NaN from a centred stick gives no key.
    const std::vector<MappingCase> cases = {
        {"south confirms", {Down(B::A), Up(B::A)}, "+ControllerButton0 -ControllerButton0"},
        {"east and Back go back", {Down(B::B), Up(B::B), Down(B::Back), Up(B::Back)},
         "+Escape -Escape +Escape -Escape"},
        {"directional pad", {Down(B::Up), Down(B::Down), Down(B::Left), Down(B::Right), Up(B::Left)},
         "+Up +Down +Left +Right -Left"},
        {"buttons the game does not read", {Down(B::X), Down(B::Start), Down(B::LeftShoulder), Up(B::X)}, ""},
        {"a repeated press counts once", {Down(B::A), Down(B::A), Up(B::A), Up(B::A)},
         "+ControllerButton0 -ControllerButton0"},
        {"a release without its press is dropped", {Up(B::B), Up(B::Down)}, ""},
        {"stick inside the dead zone", {Stick(0.45f, 0), Stick(0, -0.45f), Stick(-0.3f, 0.3f)}, ""},
        {"stick past it, each way",
         {Stick(0.6f, 0), Stick(0, 0), Stick(-1, 0), Stick(0, 0), Stick(0, 0.7f), Stick(0, -0.7f)},
         "+Right -Right +Left -Left +Up -Up +Down"},
        {"one press per push, held until it comes back",
         {Stick(0.6f, 0), Stick(1, 0), Stick(0.35f, 0), Stick(0.9f, 0), Stick(0.2f, 0)}, "+Right -Right"},
        {"a diagonal presses only its stronger direction", {Stick(0.7f, -0.6f)}, "+Right"},
        {"swinging round releases before it presses", {Stick(0, 0.9f), Stick(0.9f, 0.5f)}, "+Up -Up +Right"},
        {"one axis at a time keeps the other", {StickX(0.2f), StickY(-0.9f), StickX(0.1f), StickY(0)}, "+Down -Down"},
        {"stick and pad press the same key independently", {Down(B::Up), Stick(0, 1), Up(B::Up), Stick(0, 0)},
         "+Up +Up -Up -Up"},
        {"two controllers press on their own", {Down(B::A, 0), Down(B::A, 1), Up(B::A, 1), Up(B::A, 1)},
         "+ControllerButton0 +ControllerButton0 -ControllerButton0"},
        {"unplugging releases what it held, and only its own",
         {Down(B::A), Down(B::Up), Stick(-1, 0), Down(B::B, 1), Unplug(), Up(B::A)},
         "+ControllerButton0 +Up +Left +Escape -ControllerButton0 -Up -Left"},
        {"an unknown controller unplugged is nothing", {Unplug(7)}, ""},
        {"out-of-range and broken readings",
         {Stick(5, 0), Stick(0, 0), Stick(std::numeric_limits<float>::quiet_NaN(), 0)}, "+Right -Right"},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new mapping for each case, since it remembers held buttons and stick directions that
        // would otherwise carry over into the next row.
        ControllerMapping mapping;
        std::vector<InputEvent> out;
        for (const ControllerEvent& e : c.events) mapping.Apply(e, out);
        EXPECT_EQ(Keys(out), c.keys);
    }
}

TEST(ControllerMapping, NamesAndAliasesOfButtons) {
    EXPECT_EQ(engine::ControllerButtonFromName("south"), ControllerButton::A);
    EXPECT_EQ(engine::ControllerButtonFromName("EAST"), ControllerButton::B);
    EXPECT_EQ(engine::ControllerButtonFromName("DpadLeft"), ControllerButton::Left);
    EXPECT_EQ(engine::ControllerButtonFromName("Back"), ControllerButton::Back);
    EXPECT_EQ(engine::ControllerButtonFromName("Z"), std::nullopt);
    // The cast relies on the buttons being numbered from 0 without gaps. Each name must read back
    // as the same button, so two buttons may not share a name.
    for (size_t i = 0; i < engine::ControllerButtonCount; ++i) {
        auto b = static_cast<ControllerButton>(i);
        EXPECT_EQ(engine::ControllerButtonFromName(engine::ControllerButtonName(b)), b);
    }
}

// The keys as the game reads them, with a keyboard and two controllers playing into one input system.
class ControllerKeys : public ::testing::Test {
protected:
    // The Input owns the source, and the reference stays usable as long as the Input keeps it. The
    // input member must be declared before source, because members are built in declaration order
    // and this initializer already calls AddSource.
    ControllerKeys() : source(static_cast<engine::ScriptedInputSource&>(
                           input.AddSource(std::make_unique<engine::ScriptedInputSource>()))) {}
    void Frame(double now) { input.Refresh(now); }

    engine::Input input;
    engine::ScriptedInputSource& source;
};

TEST_F(ControllerKeys, AKeyStaysHeldWhileAnyDeviceHoldsIt) {
    // Three holders press Up at 0.1 and let go one after another: pad 0 at 0.2, pad 1 by being
    // unplugged at 0.3, the keyboard at 0.4. KeyUp may come true only with the last of them.
    source.Push(InputEvent::KeyEvent(InputEventType::KeyDown, 0.1, Key::Up));            // keyboard
    source.Push(ControllerEvent::Button(0.1, 0, ControllerButton::Up, true));             // pad 0
    source.Push(ControllerEvent::StickAt(0.1, 1, {0, 1}));                                // pad 1
    // B stands for Escape and was never pressed, so this release must be dropped and must not
    // disturb the count of holders.
    source.Push(ControllerEvent::Button(0.2, 0, ControllerButton::B, false));             // stray release
    source.Push(ControllerEvent::Button(0.2, 0, ControllerButton::Up, false));
    source.Push(ControllerEvent::Unplugged(0.3, 1));
    source.Push(InputEvent::KeyEvent(InputEventType::KeyUp, 0.4, Key::Up));

    Frame(0.1);
    EXPECT_TRUE(input.KeyDown(Key::Up));
    Frame(0.2);
    EXPECT_TRUE(input.KeyHeld(Key::Up));
    EXPECT_FALSE(input.KeyUp(Key::Up));
    Frame(0.3);
    EXPECT_TRUE(input.KeyHeld(Key::Up));  // the keyboard still holds it
    Frame(0.4);
    EXPECT_TRUE(input.KeyUp(Key::Up));
    EXPECT_FALSE(input.KeyHeld(Key::Up));
}

TEST_F(ControllerKeys, UnpluggingWhileHeldLetsTheKeysGo) {
    // Both holds last 10 seconds, so their scripted releases fall at 10.1, long after the
    // unplugging at 0.5. The stick at (-0.8, 0.2) counts as Left, its stronger direction.
    source.PressControllerButton(0.1, ControllerButton::A, 10);
    source.PushStick(0.1, {-0.8f, 0.2f}, 10);
    source.Push(ControllerEvent::Unplugged(0.5, 0));
    Frame(0.1);
    EXPECT_TRUE(input.KeyDown(Key::ControllerButton0));
    EXPECT_TRUE(input.KeyDown(Key::Left));
    Frame(0.5);
    EXPECT_TRUE(input.KeyUp(Key::ControllerButton0));
    EXPECT_TRUE(input.KeyUp(Key::Left));
    Frame(10.2);  // the script's own releases come after the controller is gone
    EXPECT_FALSE(input.KeyUp(Key::ControllerButton0));
    EXPECT_FALSE(input.KeyHeld(Key::Left));
    EXPECT_TRUE(source.Finished());
}

TEST_F(ControllerKeys, AButtonPressedAgainAsItIsLetGoCountsTwice) {
    // The first press ends at 0.2, exactly when the second begins, so one frame receives a release
    // and a new press together. If the two cancelled out, the key would look held throughout and
    // be counted once.
    source.PressControllerButton(0.1, ControllerButton::A, 0.1);
    source.PressControllerButton(0.2, ControllerButton::A, 0.1);
    source.PushStick(0.1, {0, -1}, 0.1);
    source.PushStick(0.2, {0, -1}, 0.1);
    int presses = 0, downs = 0;
    // Frames are 0.05 apart, half the length of a press, so no press can fall between two of them.
    for (double t = 0.1; t < 0.6; t += 0.05) {
        Frame(t);
        presses += input.KeyDown(Key::ControllerButton0);
        downs += input.KeyDown(Key::Down);
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(downs, 2);
    EXPECT_TRUE(source.Finished());
    EXPECT_FALSE(input.KeyHeld(Key::ControllerButton0));
}

}  // namespace
