/*
 * Keeps a number inside a range and ties it to the pointer and to the anchors of a fill and a
 * handle. Value setters go through Set, which fits the number, stores it, moves the visuals and
 * then tells listeners. Pointer positions arrive through FollowPointer, become a fraction of the
 * track and take the same path.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

float Slider::Fit(float value) const {
    // std::clamp needs its low bound first, so a range given backwards is put in order: with min
    // 10 and max 0, a value of 12 becomes 10.
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    float v = std::clamp(value, lo, hi);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
    float v = Fit(value);
    // Compared after fitting, so a drag that stays on the same whole number tells nobody.
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetMinValue(float min) {
    _min = min;
    Set(_value, true);
    // Set returns early when the value stays put, but its fraction of the range has still changed:
    // 5 in 0..10 is 0.5, in -10..10 it is 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float max) {
    _max = max;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::NormalizedValue() const {
    if (_max == _min) return 0;
    return Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float fraction) { SetValue(Lerp(_min, _max, Clamp01(fraction))); }

LayoutRect* Slider::Track() const {
    LayoutRect* part = handleRect ? handleRect.Get() : fillRect.Get();
    if (part)
        if (LayoutRect* parent = part->ParentRect()) return parent;
    return Owner().Get<LayoutRect>();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Vertical() ? 1 : 0;
    auto along = [axis](Vec2 v, float x) { (axis ? v.y : v.x) = x; return v; };
    if (LayoutRect* fill = fillRect.Get()) {
        Vec2 min{0, 0}, max{1, 1};
        // Reversed at n = 0.25, the fill spans 0.75 to 1.
        if (Reversed()) min = along(min, 1 - n);
        else max = along(max, n);
        fill->SetAnchors(min, max);
    }
    if (LayoutRect* handle = handleRect.Get()) {
        float at = Reversed() ? 1 - n : n;
        handle->SetAnchors(along({0, 0}, at), along({1, 1}, at));
    }
}

void Slider::FollowPointer(Vec2 screen) {
    LayoutRect* track = Track();
    if (!track) return;
    auto local = track->ScreenToLocal(screen - _grabOffset);
    if (!local) return;
    RectF r = track->Rect();
    float t = Vertical() ? (r.height > 0 ? (local->y - r.y) / r.height : 0)
                         : (r.width > 0 ? (local->x - r.x) / r.width : 0);
    t = Clamp01(t);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

}  // namespace engine
