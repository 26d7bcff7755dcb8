#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class LayoutRect;

// A handle sliding along a track: value 0..1 is its position, size 0..1 its share of the track
// (a scroll view sets it to the visible part of its content). The track is the handle's parent.
class Scrollbar : public Selectable, public DragHandler {
public:
    Ref<LayoutRect> handleRect;
    SlideDirection direction = SlideDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    float Value() const { return _value; }
    // Clamped to 0..1 and snapped to the steps; listeners hear of real changes only.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float Size() const { return _size; }
    void SetSize(float size);
    // 0 or 1: continuous; more: the value snaps to that many evenly spaced stops.
    int NumberOfSteps() const { return _steps; }
    void SetNumberOfSteps(int steps);

    void OnPointerDown(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;

    void UpdateVisuals();

protected:
    void OnFirstFrame() override {
        Selectable::OnFirstFrame();
        UpdateVisuals();
    }

private:
    float Fit(float value) const;
    void Set(float value, bool notify);
    void FollowPointer(Vec2 screen);
    bool Vertical() const { return direction == SlideDirection::BottomToTop || direction == SlideDirection::TopToBottom; }
    bool Reversed() const { return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom; }

    float _value = 0;
    float _size = 0.2f;
    int _steps = 0;
    Vec2 _grabOffset;
};

}  // namespace engine
