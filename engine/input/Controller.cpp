/*
 * Translates controller events into keyboard events. ControllerMapping::Apply finds the state kept
 * for the event's controller id and passes buttons to Press and stick moves to MoveStick, which
 * asks StickKey which arrow should now be down. Both compare against the stored state and append
 * an event only when something changes. Events for one controller must therefore arrive in order,
 * since each is judged against what the earlier ones left behind.
 */
#include "engine/input/Controller.h"
#include "engine/input/NameMatch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Indexed by the enum value, so the order must match ControllerButton. A name left out would leave
// a null pointer at the end.
constexpr std::array<const char*, ControllerButtonCount> kNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "Up", "Down", "Left", "Right",
};

// Accepted when parsing only; ControllerButtonName gives the names above.
constexpr std::array<std::pair<const char*, ControllerButton>, 8> kAliases = {{
    {"South", ControllerButton::A},
    {"East", ControllerButton::B},
    {"West", ControllerButton::X},
    {"North", ControllerButton::Y},
    {"DpadUp", ControllerButton::Up},
    {"DpadDown", ControllerButton::Down},
    {"DpadLeft", ControllerButton::Left},
    {"DpadRight", ControllerButton::Right},
}};

// NaN and infinities count as a centred axis, so they cannot upset the comparisons in StickKey.
float Clamped(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// How far the stick is pushed towards the direction of an arrow key.
float Along(Vec2 stick, Key key) {
    // Negative when the stick points away from the key, which puts it below a positive release
    // line.
    switch (key) {
        case Key::Up: return stick.y;
        case Key::Down: return -stick.y;
        case Key::Right: return stick.x;
        case Key::Left: return -stick.x;
        default: return 0;
    }
}

}  // namespace

const char* ControllerButtonName(ControllerButton button) {
    size_t i = static_cast<size_t>(button);
    // Covers values cast from outside the enum.
    return i < kNames.size() ? kNames[i] : "?";
}

std::optional<ControllerButton> ControllerButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (SameLetters(name, kNames[i])) return static_cast<ControllerButton>(i);
    for (const auto& [alias, button] : kAliases)
        if (SameLetters(name, alias)) return button;
    return std::nullopt;
}

std::optional<Key> KeyOfControllerButton(ControllerButton button) {
    switch (button) {
        case ControllerButton::A: return Key::ControllerButton0;
        case ControllerButton::B:
        case ControllerButton::Back: return Key::Escape;
        case ControllerButton::Up: return Key::Up;
        case ControllerButton::Down: return Key::Down;
        case ControllerButton::Left: return Key::Left;
        case ControllerButton::Right: return Key::Right;
        // Buttons without a key are still tracked as held in Press but produce no event.
        default: return std::nullopt;
    }
}

ControllerEvent ControllerEvent::Button(double time, int controller, ControllerButton button, bool down) {
    ControllerEvent e;
    e.type = down ? Type::ButtonDown : Type::ButtonUp;
    e.time = time;
    e.controller = controller;
    e.button = button;
    return e;
}

ControllerEvent ControllerEvent::StickAxis(double time, int controller, bool yAxis, float value) {
    ControllerEvent e;
    // Only the moved axis is filled in; Apply takes the other one from the stored state.
    e.type = yAxis ? Type::StickY : Type::StickX;
    e.time = time;
    e.controller = controller;
    (yAxis ? e.stick.y : e.stick.x) = value;
    return e;
}

ControllerEvent ControllerEvent::StickAt(double time, int controller, Vec2 position) {
    ControllerEvent e;
    e.type = Type::Stick;
    e.time = time;
    e.controller = controller;
    e.stick = position;
    return e;
}

ControllerEvent ControllerEvent::Unplugged(double time, int controller) {
    ControllerEvent e;
    e.type = Type::Removed;
    e.time = time;
    e.controller = controller;
    return e;
}

void ControllerMapping::Apply(const ControllerEvent& e, std::vector<InputEvent>& out) {
    if (e.type == ControllerEvent::Type::Removed) {
        auto it = _controllers.find(e.controller);
        // A controller that never sent anything, or was already removed, has nothing to release.
        if (it == _controllers.end()) return;
        State& state = it->second;
        // Going through Press emits key releases only for held buttons that map to a key.
        for (size_t b = 0; b < ControllerButtonCount; ++b)
            if (state.held[b]) Press(state, static_cast<ControllerButton>(b), false, e.time, out);
        // The centre is below the default release line of 0.3, so a held stick direction gets its
        // KeyUp.
        MoveStick(state, {}, e.time, out);
        // Must come last, because state refers into this map entry.
        _controllers.erase(it);
        return;
    }
    // The first event from an id creates its state, with no button held and the stick centred.
    State& state = _controllers[e.controller];
    switch (e.type) {
        case ControllerEvent::Type::ButtonDown:
        case ControllerEvent::Type::ButtonUp:
            Press(state, e.button, e.type == ControllerEvent::Type::ButtonDown, e.time, out);
            break;
        case ControllerEvent::Type::StickX: MoveStick(state, {Clamped(e.stick.x), state.stick.y}, e.time, out); break;
        case ControllerEvent::Type::StickY: MoveStick(state, {state.stick.x, Clamped(e.stick.y)}, e.time, out); break;
        case ControllerEvent::Type::Stick:
            MoveStick(state, {Clamped(e.stick.x), Clamped(e.stick.y)}, e.time, out);
            break;
        // Already handled above the switch.
        case ControllerEvent::Type::Removed: break;
    }
}

void ControllerMapping::Press(State& state, ControllerButton button, bool down, double time,
                              std::vector<InputEvent>& out) {
    size_t b = static_cast<size_t>(button);
    // Drops repeated presses, releases without a press, and button values outside the held array.
    if (b >= ControllerButtonCount || state.held[b] == down) return;
    state.held[b] = down;
    if (auto key = KeyOfControllerButton(button))
        out.push_back(InputEvent::KeyEvent(down ? InputEventType::KeyDown : InputEventType::KeyUp, time, *key));
}

// Picks the arrow for a new stick position while state still holds the old key. With the default
// rules and Right held, (0.4, 0.1) is under 0.5 but over 0.3, so Right stays. (0.4, 0.6) switches
// to Up, and (0.2, 0) gives no key.
std::optional<Key> ControllerMapping::StickKey(const State& state, Vec2 stick) const {
    // A tie goes to the horizontal axis: (0.6, 0.6) means Right.
    bool horizontal = std::fabs(stick.x) >= std::fabs(stick.y);
    float major = horizontal ? stick.x : stick.y;
    std::optional<Key> pushed;
    // The zero test keeps a centred stick from pressing a key when pressAt is 0.
    if (std::fabs(major) >= _stickRules.pressAt && major != 0)
        pushed = horizontal ? (major > 0 ? Key::Right : Key::Left) : (major > 0 ? Key::Up : Key::Down);
    // A held direction stays until the stick comes back past the release line or swings over
    // to another direction.
    if (state.stickKey && Along(stick, *state.stickKey) >= _stickRules.releaseAt &&
        (!pushed || pushed == state.stickKey))
        return state.stickKey;
    return pushed;
}

void ControllerMapping::MoveStick(State& state, Vec2 stick, double time, std::vector<InputEvent>& out) {
    std::optional<Key> key = StickKey(state, stick);
    // Stored even when the key stays the same, as a later single-axis event builds on this
    // position.
    state.stick = stick;
    if (key == state.stickKey) return;
    // The old direction is released before the new one is pressed, so the stick never holds two
    // arrows at once.
    if (state.stickKey) out.push_back(InputEvent::KeyEvent(InputEventType::KeyUp, time, *state.stickKey));
    if (key) out.push_back(InputEvent::KeyEvent(InputEventType::KeyDown, time, *key));
    state.stickKey = key;
}

}  // namespace engine
