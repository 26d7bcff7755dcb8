#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace engine {

// The buttons of a game controller, by their place on a standard pad: A is the south face
// button, B the east one, X the west one, Y the north one.
enum class ControllerButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    Up,  // the directional pad
    Down,
    Left,
    Right,
};

inline constexpr size_t ControllerButtonCount = static_cast<size_t>(ControllerButton::Right) + 1;

const char* ControllerButtonName(ControllerButton button);
// The button of a name, in any letter case; "South", "East", "West", "North" and "DpadUp" (and
// the other three directions) are accepted too.
std::optional<ControllerButton> ControllerButtonFromName(std::string_view name);

// The key a controller button presses, if any: A confirms (ControllerButton0), B and Back go back
// (Escape), the directional pad gives the arrow keys.
std::optional<Key> KeyOfControllerButton(ControllerButton button);

// One happening on a controller, as the live source reads it from the window system or a script
// plays it. Controllers are told apart by `controller`, an id that stays the same while it is
// plugged in.
struct ControllerEvent {
    enum class Type { ButtonDown, ButtonUp, StickX, StickY, Stick, Removed };

    Type type = Type::ButtonDown;
    double time = 0;
    int controller = 0;
    ControllerButton button = ControllerButton::A;
    // The left stick, each axis from -1 to 1 with x right and y up. StickX and StickY move one
    // axis (the other keeps its place); Stick moves both at once.
    Vec2 stick;

    static ControllerEvent Button(double time, int controller, ControllerButton button, bool down);
    static ControllerEvent StickAxis(double time, int controller, bool yAxis, float value);
    static ControllerEvent StickAt(double time, int controller, Vec2 position);
    static ControllerEvent Unplugged(double time, int controller);
};

// When the left stick counts as an arrow key.
struct StickRules {
    // How far, from 0 to 1, the stick has to be pushed along an axis to press that direction.
    float pressAt = 0.5f;
    // How far back it has to come to release it; the gap keeps a stick held near the edge from
    // pressing again and again.
    float releaseAt = 0.3f;
};

// Turns controller happenings into the key events the game reads, so every screen that works with
// the arrow keys and the confirm key works with a controller too.
//
// Each button and the stick press a key at most once however often the controller repeats itself,
// a release without its press is dropped (it would otherwise take a keyboard's press of the same
// key away), and an unplugged controller releases everything it held. The stick presses the one
// direction it is pushed furthest along, so one push moves a menu selection by one step; it does
// not repeat while held, as keyboard repeats are not passed on either.
class ControllerMapping {
public:
    void SetStickRules(StickRules rules) { _stickRules = rules; }
    const StickRules& GetStickRules() const { return _stickRules; }

    // Appends the key events the happening causes, at its time.
    void Apply(const ControllerEvent& event, std::vector<InputEvent>& out);

private:
    struct State {
        std::array<bool, ControllerButtonCount> held{};
        Vec2 stick;
        std::optional<Key> stickKey;
    };

    void Press(State& state, ControllerButton button, bool down, double time, std::vector<InputEvent>& out);
    void MoveStick(State& state, Vec2 stick, double time, std::vector<InputEvent>& out);
    std::optional<Key> StickKey(const State& state, Vec2 stick) const;

    StickRules _stickRules;
    std::map<int, State> _controllers;
};

}  // namespace engine
