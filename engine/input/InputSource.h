#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// Where raw input comes from: the window's event queue, or a timeline played for tests and the harness.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends, oldest first, the events that happened up to now (seconds of unscaled world time).
    virtual void Poll(double now, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
