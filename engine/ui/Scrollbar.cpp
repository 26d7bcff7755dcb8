/*
 * Keeps a fitted value and a handle size, and shows them by anchoring the handle within its
 * parent. Set is the common path for value changes: it fits the value, stops if nothing changed,
 * moves the handle and only then tells listeners.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/ui/LayoutRect.h"

namespace engine {

float Scrollbar::Fit(float value) const {
    float v = Clamp01(value);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. One step is skipped, as it would divide by
    // zero.
    if (_steps > 1) v = std::round(v * (_steps - 1)) / (_steps - 1);
    return v;
}

void Scrollbar::Set(float value, bool notify) {
    float v = Fit(value);
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Scrollbar::SetValue(float value) { Set(value, true); }
void Scrollbar::SetValueWithoutNotify(float value) { Set(value, false); }

void Scrollbar::SetSize(float size) {
    _size = Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    _steps = std::max(0, steps);
    // Snaps the current value to the new stops, notifying if that moves it.
    Set(_value, true);
}

void Scrollbar::UpdateVisuals() {
    LayoutRect* handle = handleRect.Get();
    if (!handle) return;
    // The handle's start covers only the free part: value 0.5 and size 0.2 give anchors 0.4 to
    // 0.6.
    float start = _value * (1 - _size);
    if (Reversed()) start = 1 - _size - start;
    float end = start + _size;
    if (Vertical()) handle->SetAnchors({0, start}, {1, end});
    else handle->SetAnchors({start, 0}, {end, 1});
}

void Scrollbar::FollowPointer(Vec2 screen) {
    LayoutRect* handle = handleRect.Get();
    LayoutRect* track = handle ? handle->ParentRect() : nullptr;
    if (!track) return;
    auto local = track->ScreenToLocal(screen - _grabOffset);
    if (!local) return;
    RectF r = track->Rect();
    float length = Vertical() ? r.height : r.width;
    float travel = length * (1 - _size);
    // A handle filling the track has nowhere to go.
    if (travel <= 0) return;
    // The handle's centre follows the pointer.
    float along = (Vertical() ? local->y - r.y : local->x - r.x) - length * _size * 0.5f;
    float t = Clamp01(along / travel);
    SetValue(Reversed() ? 1 - t : t);
}

}  // namespace engine
