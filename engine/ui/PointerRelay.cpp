/*
 * Passes each press and release on by reference, so listeners work on the caller's event.
 */
#include "engine/ui/PointerRelay.h"

namespace engine {

void PointerRelay::OnPointerDown(PointerEvent& event) {
    if (IsActiveAndEnabled()) onPointerDown.Invoke(event);
}

void PointerRelay::OnPointerUp(PointerEvent& event) {
    if (IsActiveAndEnabled()) onPointerUp.Invoke(event);
}

}  // namespace engine
