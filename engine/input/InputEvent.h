#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

enum class InputEventType {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    KeyDown,
    KeyUp,
    // The window's own happenings, kept so that a recorded session holds them; the input state
    // does not change for them. WindowResize carries the new size in position; FocusChange
    // carries 1 (gained) or 0 (lost) in button.
    WindowResize,
    FocusChange,
};

// One raw happening reported by an input source, in screen pixels (origin bottom left, y up).
struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    // Seconds on the clock the source was polled with.
    double time = 0;
    // Finger events: the source's own id of the finger, stable from down to up.
    uint64_t pointer = 0;
    Vec2 position;
    // Mouse button events: 0 left, 1 right, 2 middle.
    int button = 0;
    Key key = Key::Unknown;

    static InputEvent Finger(InputEventType type, double time, uint64_t pointer, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.time = time;
        e.pointer = pointer;
        e.position = position;
        return e;
    }
    static InputEvent Mouse(InputEventType type, double time, Vec2 position, int button = 0) {
        InputEvent e;
        e.type = type;
        e.time = time;
        e.position = position;
        e.button = button;
        return e;
    }
    static InputEvent Window(InputEventType type, double time, Vec2 size, int focused = 0) {
        InputEvent e;
        e.type = type;
        e.time = time;
        e.position = size;
        e.button = focused;
        return e;
    }
    static InputEvent KeyEvent(InputEventType type, double time, Key key) {
        InputEvent e;
        e.type = type;
        e.time = time;
        e.key = key;
        return e;
    }
};

}  // namespace engine
