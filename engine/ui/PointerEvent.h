#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// What the event system knows about one pointer (the mouse or a finger) when it calls a handler.
// Positions are screen pixels, origin at the bottom left, y up.
struct PointerEvent {
    Vec2 position;
    // Where the pointer went down.
    Vec2 pressPosition;
    // Movement since the previous pointer event.
    Vec2 delta;
    int64_t pointerId = -1;
    // 1 for a lone click, 2 for the second quick click on the same object, and so on.
    int clickCount = 0;
    // The topmost object under the pointer when the event was raised.
    Ref<SceneObject> hit;
    // The object that took the pointer down, if any.
    Ref<SceneObject> pressed;
    bool dragging = false;
};

// Handler interfaces, implemented by components next to a graphic (or above it). The event system
// calls the nearest object, from the hit upward, that has a live handler of the kind.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& event) = 0;
};

// Down and up on the same object, without a drag taken by someone else in between.
class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};

// A drag begins once the pointer moves a few pixels while down; OnBeginDrag and OnEndDrag are optional.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent& event) = 0;
    virtual void OnEndDrag(PointerEvent&) {}
};

}  // namespace engine
