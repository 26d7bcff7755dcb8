/*
 * Checks that script text becomes the right commands and that those commands reach the game as
 * input. The tests hand text to ParseScript and read back the command list, or catch the
 * ScriptError that names the file and the offending line. One test goes on to run the parsed
 * commands through a ScriptPlayer, which feeds a ScriptedInputSource, and polls engine::Input
 * frame by frame for key changes. LoadScript is tried only on a path that cannot be read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

using kickvane::ParseScript;
using kickvane::ScriptAction;
using kickvane::ScriptError;
using engine::Key;
using engine::Vec2;

TEST(Script, ReadsEveryCommandWithItsLineAndResolvesFractionsOfTheScreen) {
    const char* text =
        "# warm-up\n"
        "\n"
        "0.5 tap 0.5 0.25\n"
        "1   doubletap 100 200 mouse   # pixels, with the mouse\n"
        "1.5 hold 1.0 1 2\n"
        "2 drag 10 10 0.5 0.5 0.75\n"
        "3 key escape 0.2\n"
        "3 key Left\n"
        "4 click Canvas/Home Panel/Play   # spaces belong to the path\n"
        "5 quit\n";
    auto script = ParseScript(text, "run.txt");
    const auto& c = script.commands;
    ASSERT_EQ(c.size(), 8u);
    const Vec2 screen{540, 960};

    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].action, ScriptAction::Tap);
    // A number with a decimal point is a fraction of the screen: 0.5 of 540 is 270 and 0.25 of 960
    // is 240. Whole numbers stay pixels, as in the next command.
    EXPECT_EQ(c[0].at.Resolve(screen), (Vec2{270, 240}));
    EXPECT_FALSE(c[0].mouse);

    EXPECT_EQ(c[1].action, ScriptAction::DoubleTap);
    EXPECT_EQ(c[1].at.Resolve(screen), (Vec2{100, 200}));
    EXPECT_TRUE(c[1].mouse);

    EXPECT_EQ(c[2].action, ScriptAction::Hold);
    EXPECT_EQ(c[2].at.Resolve(screen), (Vec2{540, 1}));  // "1.0" is the whole width, "1" one pixel
    EXPECT_EQ(c[2].seconds, 2);

    EXPECT_EQ(c[3].action, ScriptAction::Drag);
    EXPECT_EQ(c[3].to.Resolve(screen), (Vec2{270, 480}));
    EXPECT_EQ(c[3].seconds, 0.75);

    EXPECT_EQ(c[4].key, engine::Key::Escape);
    EXPECT_EQ(c[4].seconds, 0.2);
    EXPECT_EQ(c[5].key, engine::Key::Left);
    // The line gives no duration, so the parser must supply a positive one; the exact default is
    // left open.
    EXPECT_GT(c[5].seconds, 0);

    EXPECT_EQ(c[6].action, ScriptAction::Click);
    EXPECT_EQ(c[6].path, "Canvas/Home Panel/Play");
    EXPECT_EQ(c[7].action, ScriptAction::Quit);
    EXPECT_EQ(c[7].line, 10);
}

struct BadLine {
    const char* text;
    int line;
    const char* fragment;
};

TEST(Script, ErrorsCarryTheFileAndLineNumber) {
    const std::vector<BadLine> cases = {
        {"0 tap 1 2\n1 tapp 1 2\n", 2, "unknown command 'tapp'"},
        {"# only a comment\nsoon tap 1 2\n", 2, "time 'soon' is not a number"},
        {"-1 tap 1 2\n", 1, "time -1 is negative"},
        {"1\n", 1, "a time needs a command"},
        {"0 tap 1\n", 1, "expected: <time> tap <x> <y> [mouse]"},
        {"0 tap 1 2 3\n", 1, "expected: <time> tap"},
        {"0 tap x 2\n", 1, "coordinate 'x' is not a number"},
        {"0 hold 1 2\n", 1, "expected: <time> hold <x> <y> <seconds>"},
        {"0 hold 1 2 -3\n", 1, "duration -3 is negative"},
        {"0 drag 1 2 3 4 0\n", 1, "a drag needs a duration above 0"},
        {"0 key Esc\n", 1, "unknown key 'Esc'"},
        {"0 key\n", 1, "expected: <time> key <name>"},
        {"0 click   # nothing to click\n", 1, "expected: <time> click <object/path>"},
        {"0 quit now\n", 1, "expected: <time> quit"},
        {"0 pad Z\n", 1, "unknown pad button 'Z'"},
        {"0 pad\n", 1, "expected: <time> pad <button>"},
        {"0 pad A -1\n", 1, "duration -1 is negative"},
        {"0 stick 1\n", 1, "expected: <time> stick <x> <y>"},
        {"0 stick 1.5 0\n", 1, "from -1 to 1"},
        {"0 stick 0 up\n", 1, "stick y 'up' is not a number"},
        {"\n\n2 tap 1 1\n1 tap 1 1\n", 4, "comes before the time of line 3"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseScript(c.text, "s.txt");
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Line(), c.line);
            std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(what.rfind("s.txt:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
    }
}

// Controller lines reach the game as keys, through the controller mapping.
TEST(Script, PadAndStickLinesPlayAsKeys) {
    auto script = ParseScript("0.1 pad A\n0.2 pad east 0.3\n0.3 stick -1 0 0.3\n0.7 stick 0.2 0.1\n", "pad.txt");
    ASSERT_EQ(script.commands.size(), 4u);
    EXPECT_EQ(script.commands[1].button, engine::ControllerButton::B);
    EXPECT_EQ(script.commands[1].seconds, 0.3);
    EXPECT_EQ(script.commands[2].stick, (Vec2{-1, 0}));

    engine::Input input;
    auto& source = static_cast<engine::ScriptedInputSource&>(
        input.AddSource(std::make_unique<engine::ScriptedInputSource>()));
    kickvane::ScriptPlayer player(script, source, {540, 960}, nullptr);
    // East is held from 0.2 to 0.5 s and the stick from 0.3 to 0.6 s, so Escape and Left overlap
    // and Escape is released first.
    std::vector<std::string> seen;
    for (int frame = 0; frame <= 50; ++frame) {
        double t = frame * 0.02;
        input.Refresh(t);
        // Right, Up and Down are polled to prove they stay silent. Changes within one frame are
        // recorded in list order, a press before a release.
        for (Key k : {Key::ControllerButton0, Key::Escape, Key::Left, Key::Right, Key::Up, Key::Down}) {
            if (input.KeyDown(k)) seen.push_back("+" + std::string(engine::KeyName(k)));
            if (input.KeyUp(k)) seen.push_back("-" + std::string(engine::KeyName(k)));
        }
    }
    // The last push stays inside the dead zone.
    EXPECT_EQ(seen, (std::vector<std::string>{"+ControllerButton0", "-ControllerButton0", "+Escape", "+Left",
                                              "-Escape", "-Left"}));
}

TEST(Script, UnreadableFileIsAScriptError) {
    try {
        kickvane::LoadScript("/nonexistent/run.txt");
        ADD_FAILURE() << "loaded";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("/nonexistent/run.txt: cannot be read", 0), 0u) << e.what();
    }
}

}  // namespace
