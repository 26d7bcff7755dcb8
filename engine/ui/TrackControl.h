#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class LayoutRect;

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// What a slider and a scroll bar share: a handle moved along a track by pressing or dragging.
// A press on the handle keeps the grip, so the handle does not jump under the finger; a press
// beside it moves the handle there.
class TrackControl : public Selectable, public DragHandler {
public:
    Ref<LayoutRect> handleRect;
    SlideDirection direction = SlideDirection::LeftToRight;

    void OnPointerDown(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

    // Places the handle (and anything else that shows the value).
    virtual void UpdateVisuals() = 0;

protected:
    void OnFirstFrame() override {
        Selectable::OnFirstFrame();
        UpdateVisuals();
    }
    // Sets the value from the pointer's screen point, less the grip offset.
    virtual void FollowPointer(Vec2 screen) = 0;

    bool Vertical() const { return direction == SlideDirection::BottomToTop || direction == SlideDirection::TopToBottom; }
    bool Reversed() const { return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom; }

    Vec2 _grabOffset;
};

}  // namespace engine
