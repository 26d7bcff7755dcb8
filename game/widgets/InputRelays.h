#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "engine/ui/UiEvent.h"

namespace Tromlet {

// Fires when a touch in one of the chosen phases lands on this object's own UI element, whatever
// lies above it.
class TouchDetector : public engine::Component {
public:
    std::vector<engine::TouchPhase> PhaseDetections;
    engine::UiEvent<> Events;

    // Fires Events once for each hit of this object under the point.
    void CheckHitObject(engine::Vec2 pointer);

protected:
    void OnFrame() override;
};

// The arrow keys and the confirm button as events: the first key down this frame in the order
// Left, Right, Up, Down, confirm fires its event, and only that one.
class JoystickTrigger : public engine::Component {
public:
    engine::UiEvent<> LeftEvent;
    engine::UiEvent<> RightEvent;
    engine::UiEvent<> UpEvent;
    engine::UiEvent<> DownEvent;
    engine::UiEvent<> CenterEvent;

protected:
    void OnFrame() override;
};

// The back key as an event, while no popup is open or moving.
class EscapeAction : public engine::Component {
public:
    engine::UiEvent<> Events;

protected:
    void OnFrame() override;
};

}  // namespace Tromlet
