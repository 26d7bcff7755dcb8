/*
 * Lets a click press the button only while it is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEvent&) {
    if (IsActiveAndEnabled() && IsInteractable()) Press();
}

}  // namespace engine
