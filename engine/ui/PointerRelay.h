#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Hands the pointer's presses and releases on its object to listeners, for behaviour that a
// control's click alone cannot express (press-and-hold). While it is disabled nothing is relayed,
// a release included: whoever disables it in the middle of a press hears no release.
class PointerRelay : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    UiEvent<PointerEvent&> onPointerDown;
    UiEvent<PointerEvent&> onPointerUp;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
};

}  // namespace engine
