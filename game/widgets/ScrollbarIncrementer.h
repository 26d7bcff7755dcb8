#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/Scrollbar.h"

namespace Tromlet {

// Scroll buttons that step a scroll bar, once per click and repeatedly while held. The hold
// button's pointer relay is switched off at the end it steps towards.
class ScrollbarIncrementer : public engine::Component {
public:
    engine::Ref<engine::Scrollbar> Scrollbar;
    engine::Ref<engine::PointerRelay> Trigger;
    engine::Ref<engine::Button> ButtonAction;
    // Scroll value per step (the value runs from 0 to 1).
    float Step = 0.1f;
    // Seconds between steps while held; the first step comes one of these after the press.
    float HoldFrequency = 0.1f;

    void Increment();
    void Decrement();
    void OnPointerDown(bool increment);
    void OnPointerUp();
    bool IsHolding() const { return _routine.IsRunning(); }

private:
    // Returns whether the value can still move that way.
    bool StepBy(float step, float end);
    engine::Routine HoldRoutine(bool increment);
    void StopHolding();

    engine::RoutineHandle _routine;
};

}  // namespace Tromlet
