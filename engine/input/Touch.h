#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

// One finger on the screen as seen in the current frame. Positions are screen pixels, origin at the
// bottom left, y up.
struct Touch {
    // Small and stable for the life of the touch: the lowest number no other current touch holds.
    int fingerId = 0;
    Vec2 position;
    // Movement since the previous frame; zero on the frame the touch began.
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // 1 for a lone tap, 2 for the second of two quick taps at the same place, and so on. Set when
    // the touch begins and kept until it ends, however long the finger stays down.
    int tapCount = 1;
    // Seconds since the previous frame that reported this touch; zero on the frame it began.
    float deltaTime = 0;
};

}  // namespace engine
