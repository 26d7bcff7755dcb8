/*
 * Checks the frame-by-frame life of a key: down for one frame, held while pressed, up for one
 * frame. A scripted source supplies key events with times, and the rig refreshes the Input every
 * 0.1 s and writes what it reports as short letter groups. The expected strings follow from which
 * refresh is the first at or after an event's time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::InputEventType;
using engine::Key;
using engine::ScriptedInputSource;

// The Input owns the script, and the raw pointer is for adding events later. input has to stay
// declared first, because the constructor's initializer for script uses it.
struct KeyRig {
    Input input;
    ScriptedInputSource* script;
    int frame = 0;
    KeyRig() : script(static_cast<ScriptedInputSource*>(&input.AddSource(std::make_unique<ScriptedInputSource>()))) {}

    // "D" down this frame, "H" held, "U" up this frame, "." nothing; one letter group per frame.
    std::vector<std::string> Trace(Key key, int frames) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            // The first refresh is at 0.1, not 0. The counter is a member, so a second Trace call
            // goes on in time from where the first one stopped.
            input.Refresh(++frame * 0.1);
            std::string s;
            if (input.KeyDown(key)) s += "D";
            if (input.KeyHeld(key)) s += "H";
            if (input.KeyUp(key)) s += "U";
            out.push_back(s.empty() ? "." : s);
        }
        return out;
    }
};

TEST(Input, KeyGoesDownForOneFrameIsHeldThenGoesUpForOneFrame) {
    KeyRig rig;
    // Down at 0.15 is seen by the refresh at 0.2, and up at 0.35 by the one at 0.4, which gives
    // ".", "DH", "H", "U", ".".
    rig.script->PressKey(0.15, Key::Escape, 0.2);
    EXPECT_EQ(rig.Trace(Key::Escape, 5), (std::vector<std::string>{".", "DH", "H", "U", "."}));
    EXPECT_EQ(rig.Trace(Key::Up, 1), (std::vector<std::string>{"."}));
}

TEST(Input, KeyPressedAndReleasedBetweenTwoFramesIsDownThisFrameAndUpTheNext) {
    KeyRig rig;
    // Down at 0.05 and up at 0.06 both arrive with the refresh at 0.1. The release is reported one
    // frame later so that the press isn't lost.
    rig.script->PressKey(0.05, Key::Left, 0.01);
    EXPECT_EQ(rig.Trace(Key::Left, 3), (std::vector<std::string>{"DH", "U", "."}));
}

TEST(Input, ReturnPressesButtonZeroOnlyWhenAsked) {
    KeyRig off;
    off.script->PressKey(0.05, Key::Return, 0.1);
    EXPECT_EQ(off.Trace(Key::ControllerButton0, 3), (std::vector<std::string>{".", ".", "."}));

    KeyRig on;
    on.input.SetReturnActsAsButton0(true);
    on.script->PressKey(0.05, Key::Return, 0.1);
    EXPECT_EQ(on.Trace(Key::ControllerButton0, 3), (std::vector<std::string>{"DH", "U", "."}));
}

TEST(Input, KeyHeldByTwoDevicesIsReleasedWhenBothLetGo) {
    KeyRig rig;
    rig.input.SetReturnActsAsButton0(true);
    // The holds overlap: the button from 0.05 to 0.25, Return from 0.15 to 0.35. At 0.3 Return
    // alone keeps the key held, and the release shows at 0.4.
    rig.script->Push(InputEvent::KeyEvent(InputEventType::KeyDown, 0.05, Key::ControllerButton0));
    rig.script->Push(InputEvent::KeyEvent(InputEventType::KeyDown, 0.15, Key::Return));
    rig.script->Push(InputEvent::KeyEvent(InputEventType::KeyUp, 0.25, Key::ControllerButton0));
    rig.script->Push(InputEvent::KeyEvent(InputEventType::KeyUp, 0.35, Key::Return));
    EXPECT_EQ(rig.Trace(Key::ControllerButton0, 5), (std::vector<std::string>{"DH", "H", "H", "U", "."}));
}

TEST(Input, KeyNamesReadBackInAnyCaseWithAliases) {
    for (Key k : {Key::Escape, Key::Return, Key::Space, Key::Up, Key::Down, Key::Left, Key::Right,
                  Key::ControllerButton0})
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(k)), k);
    EXPECT_EQ(engine::KeyFromName("escape"), Key::Escape);
    EXPECT_EQ(engine::KeyFromName("Enter"), Key::Return);
    EXPECT_EQ(engine::KeyFromName("button0"), Key::ControllerButton0);
    // A text that names no key gives an empty result, and "Unknown" is no exception.
    EXPECT_FALSE(engine::KeyFromName("Unknown"));
    EXPECT_FALSE(engine::KeyFromName("F13"));
}

}  // namespace
