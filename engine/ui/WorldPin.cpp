/*
 * Moves a UI element to where a world point shows on its canvas; without a target, rectangle or
 * canvas the element stays where it was.
 */
#include "engine/ui/WorldPin.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

void WorldPin::Place() {
    SceneObject* object = target.Get();
    LayoutRect* rect = Owner().Get<LayoutRect>();
    Canvas* canvas = Owner().GetInParent<Canvas>();
    if (!object || !rect || !canvas) return;
    rect->SetAnchoredPosition(canvas->WorldToCanvas(object->GetTransform().Position() + offset));
}

}  // namespace engine
