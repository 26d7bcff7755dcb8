#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace Tromlet {

// One segment of a level bar, on a toggle. Bind Invoke to the toggle's value change in the scene.
class SliderBarUnit : public engine::Component {
public:
    engine::Ref<engine::Toggle> Unit;
    int Index = 0;
    bool IsActive = false;
    std::function<void(int)> OnChange;

    // Sets the toggle quietly: the bar sets its units itself and must not hear its own change.
    void Set(bool isActive);
    void Invoke();
};

// A level bar of segments, filled from the first: its current value is the index of the last
// unit that is on, GetValue the number of units on.
class SliderBar : public engine::Component {
public:
    std::vector<engine::Ref<SliderBarUnit>> Units;
    std::function<void(int)> OnSynchronize;

    // Numbers the units in bar order and has their clicks move the bar.
    void Initialize();
    // Units up to index on, the rest off; nothing when index is the current value.
    void Synchronize(int index);
    // Nothing when the move leaves the bar.
    void MoveSlider(int increment);
    // The number of units that are on.
    int GetValue() const;
    int CurrentValue() const { return _currentValue; }

private:
    void UnitClicked(int index);
    void SetUnits(int index);

    int _currentValue = 0;
};

}  // namespace Tromlet
