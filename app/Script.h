#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Controller.h"
#include "engine/input/Key.h"

namespace kickvane {

// One coordinate as written: screen pixels, or a fraction of the screen's width or height.
struct ScriptCoord {
    float value = 0;
    bool fraction = false;
    float Resolve(float screenExtent) const { return fraction ? value * screenExtent : value; }
};

struct ScriptPoint {
    ScriptCoord x;
    ScriptCoord y;
    engine::Vec2 Resolve(engine::Vec2 screen) const { return {x.Resolve(screen.x), y.Resolve(screen.y)}; }
};

enum class ScriptAction { Tap, DoubleTap, Hold, Drag, Key, Pad, Stick, Click, Quit };

struct ScriptCommand {
    int line = 0;
    double time = 0;
    ScriptAction action = ScriptAction::Tap;
    ScriptPoint at;
    ScriptPoint to;        // drag only
    double seconds = 0;    // hold, drag, key, pad, stick
    bool mouse = false;    // the gesture uses the mouse instead of a finger
    engine::Key key = engine::Key::Unknown;
    engine::ControllerButton button = engine::ControllerButton::A;  // pad
    engine::Vec2 stick;    // stick: x right, y up, each from -1 to 1
    std::string path;      // click: the object's path from its scene root
};

// A timeline of input for a run, one command per line:
//
//   <time> tap <x> <y> [mouse]
//   <time> doubletap <x> <y> [mouse]
//   <time> hold <x> <y> <seconds> [mouse]
//   <time> drag <x1> <y1> <x2> <y2> <seconds> [mouse]
//   <time> key <name> [<seconds>]
//   <time> pad <button> [<seconds>]
//   <time> stick <x> <y> [<seconds>]
//   <time> click <object/path>
//   <time> quit
//
// Times are seconds of the run and may not go backwards. Coordinates are screen pixels from the
// bottom left, y up; a number written with a decimal point between 0 and 1 (0.5, 1.0) is a
// fraction of the screen instead. Pad buttons and the stick play through the controller mapping,
// as a real game controller would. A word starting with '#' begins a comment.
struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

// A script that cannot be played; what() reads "FILE:LINE: message".
class ScriptError : public std::runtime_error {
public:
    ScriptError(std::string file, int line, const std::string& message);
    const std::string& File() const { return _file; }
    int Line() const { return _line; }

private:
    std::string _file;
    int _line;
};

// Throws ScriptError at the first faulty line.
Script ParseScript(std::string_view text, const std::string& file);
// A larger script file is refused unread.
constexpr size_t MaxScriptBytes = size_t{16} << 20;

// Reads and parses a file; an unreadable file, a directory or a file over MaxScriptBytes is a
// ScriptError too.
Script LoadScript(const std::string& path);

}  // namespace kickvane
