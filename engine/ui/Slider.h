#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/TrackControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class LayoutRect;

// A value between a minimum and a maximum, set by pressing or dragging along its track. The fill
// grows from the start of the track to the value; the handle sits at the value. The track is the
// handle's parent rectangle (else the fill's parent, else the slider's own).
class Slider : public TrackControl {
public:
    Ref<LayoutRect> fillRect;
    UiEvent<float> onValueChanged;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    bool WholeNumbers() const { return _wholeNumbers; }
    // Changing the range or the rounding keeps the value inside (telling the listeners if it moves).
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetWholeNumbers(bool whole);

    float Value() const { return _value; }
    // Clamped to the range and rounded for whole numbers; listeners hear of real changes only.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    // Places fill and handle for the value.
    void UpdateVisuals() override;

protected:
    void FollowPointer(Vec2 screen) override;

private:
    float Fit(float value) const;
    void Set(float value, bool notify);
    LayoutRect* Track() const;

    float _min = 0;
    float _max = 1;
    bool _wholeNumbers = false;
    float _value = 0;
};

}  // namespace engine
