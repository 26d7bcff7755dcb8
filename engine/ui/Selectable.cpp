/*
 * Derives one tint from the interactable, pressed and selected states. Events refresh it at once,
 * and OnAfterFrame repeats this to pick up changes in selection or groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGroup.h"

namespace engine {

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = Owner().Get<Graphic>();
}

void Selectable::OnFirstFrame() {
    if (!targetGraphic) targetGraphic = Owner().Get<Graphic>();
    RefreshTint();
}

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Drops the press, so enabling the control again does not show it as still held.
    if (!interactable) _pressed = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const { return _interactable && UiGroup::EffectOn(Owner()).interactable; }

void Selectable::Select() {
    if (EventSystem* events = EventSystem::Of(GetWorld())) events->SetSelected(&Owner());
}

bool Selectable::IsSelected() const {
    EventSystem* events = EventSystem::Of(GetWorld());
    return events && events->Selected() == &Owner();
}

void Selectable::OnPointerDown(PointerEvent&) {
    if (!IsInteractable()) return;
    _pressed = true;
    RefreshTint();
}

// Clears the press even when the control is not interactable, since a group may have changed while
// it was held.
void Selectable::OnPointerUp(PointerEvent&) {
    _pressed = false;
    RefreshTint();
}

void Selectable::OnDisabled() {
    _pressed = false;
    // Sets the normal colour directly, because RefreshTint could choose the selected or disabled
    // one.
    if (Graphic* g = targetGraphic.Get(); g && transition == SelectableTransition::ColorTint)
        g->SetStateTint(colors.normal);
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != SelectableTransition::ColorTint) return;
    // The order is the priority: disabled hides pressed, and pressed hides selected.
    if (!IsInteractable()) g->SetStateTint(colors.disabled);
    else if (_pressed) g->SetStateTint(colors.pressed);
    else if (IsSelected()) g->SetStateTint(colors.selected);
    else g->SetStateTint(colors.normal);
}

}  // namespace engine
