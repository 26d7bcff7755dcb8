#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/TrackControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class LayoutRect;

// A handle sliding along a track: value 0..1 is its position, size 0..1 its share of the track
// (a scroll view sets it to the visible part of its content). The track is the handle's parent.
class Scrollbar : public TrackControl {
public:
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

    void UpdateVisuals() override;

protected:
    void FollowPointer(Vec2 screen) override;

private:
    float Fit(float value) const;
    void Set(float value, bool notify);

    float _value = 0;
    float _size = 0.2f;
    int _steps = 0;
};

}  // namespace engine
