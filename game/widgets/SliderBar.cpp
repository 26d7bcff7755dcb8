/*
 * Keeps a row of toggles filled up to one index. Clicks and MoveSlider both lead to Synchronize,
 * which repaints the units, stores the value and then tells the listener. Initialize must run
 * first, or clicks reach no bar.
 */
#include "game/widgets/SliderBar.h"

namespace Tromlet {

void SliderBarUnit::Set(bool isActive) {
    if (Unit) Unit->SetIsOnWithoutNotify(isActive);
    IsActive = isActive;
}

void SliderBarUnit::Invoke() {
    if (OnChange) OnChange(Index);
}

void SliderBar::Initialize() {
    for (size_t i = 0; i < Units.size(); ++i) {
        SliderBarUnit* unit = Units[i].Get();
        if (!unit) continue;
        unit->Index = static_cast<int>(i);
        // The callback checks this reference on each call, since a unit may outlive the bar.
        engine::Ref<SliderBar> self(this);
        unit->OnChange = [self](int index) {
            if (self) self->UnitClicked(index);
        };
    }
}

void SliderBar::Synchronize(int index) {
    if (index == _currentValue) return;
    SetUnits(index);
    // Stored before the callback, so a listener reads the new value and a repeat call with the
    // same index stops early.
    _currentValue = index;
    if (OnSynchronize) OnSynchronize(index);
}

void SliderBar::UnitClicked(int index) {
    // A click on the current unit has flipped its toggle but does not change the value: put
    // the toggles back in step with it.
    if (index == _currentValue) {
        SetUnits(_currentValue);
        return;
    }
    Synchronize(index);
}

void SliderBar::SetUnits(int index) {
    // Index 2 turns on units 0, 1 and 2, so GetValue gives 3.
    for (size_t i = 0; i < Units.size(); ++i)
        if (SliderBarUnit* unit = Units[i].Get()) unit->Set(static_cast<int>(i) <= index);
}

void SliderBar::MoveSlider(int increment) {
    int target = _currentValue + increment;
    // A move past either end is dropped, not shortened: with five units, 3 plus 2 changes nothing.
    if (target >= 0 && target < static_cast<int>(Units.size())) Synchronize(target);
}

int SliderBar::GetValue() const {
    int count = 0;
    for (const auto& unit : Units)
        if (unit && unit->IsActive) ++count;
    return count;
}

}  // namespace Tromlet
