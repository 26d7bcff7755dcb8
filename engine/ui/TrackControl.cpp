/*
 * Turns presses and drags into calls of FollowPointer, remembering on a press how far from the
 * handle's centre it landed so that later drags can subtract that offset.
 */
#include "engine/ui/TrackControl.h"

#include "engine/ui/LayoutRect.h"

namespace engine {

void TrackControl::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) return;
    // Cleared first, so a press beside the handle does not reuse the last grip.
    _grabOffset = {};
    if (LayoutRect* handle = handleRect.Get(); handle && handle->ContainsScreenPoint(event.position))
        _grabOffset = event.position - handle->ScreenRect().Center();
    else
        FollowPointer(event.position);
}

void TrackControl::OnDrag(PointerEvent& event) {
    if (!IsInteractable()) return;
    FollowPointer(event.position);
}

}  // namespace engine
