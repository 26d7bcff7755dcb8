#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that runs its listeners when clicked while usable.
class Button : public Selectable, public ClickHandler {
public:
    UiEvent<> onClick;

    // Runs every listener, bound and run-time, whether or not the button is usable: what the back
    // key and scripts do "as if the user had pressed it".
    void Press() { onClick.Invoke(); }

    void OnPointerClick(PointerEvent& event) override;
};

}  // namespace engine
