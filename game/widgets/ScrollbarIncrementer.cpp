/*
 * Steps a scroll value between 0 and 1, once per call or on a timer while held. Both paths go
 * through StepBy, whose result tells the hold routine whether to go on.
 */
#include "game/widgets/ScrollbarIncrementer.h"

#include <algorithm>

namespace Tromlet {

bool ScrollbarIncrementer::StepBy(float step, float end) {
    if (!Scrollbar) return false;
    // With a step of 0.1, 0.95 is clamped to 1 rather than passing it.
    Scrollbar->SetValue(std::clamp(Scrollbar->Value() + step, 0.0f, 1.0f));
    bool open = Scrollbar->Value() != end;
    if (Trigger) Trigger->SetEnabled(open);
    if (ButtonAction) ButtonAction->SetInteractable(true);
    return open;
}

void ScrollbarIncrementer::Increment() { StepBy(Step, 1); }

void ScrollbarIncrementer::Decrement() { StepBy(-Step, 0); }

void ScrollbarIncrementer::OnPointerDown(bool increment) {
    // Without this, a second press would leave two routines stepping the same bar.
    StopHolding();
    _routine = StartRoutine(HoldRoutine(increment), "ScrollbarIncrementer.Hold");
}

void ScrollbarIncrementer::OnPointerUp() { StopHolding(); }

void ScrollbarIncrementer::StopHolding() {
    if (_routine.IsRunning()) StopRoutine(_routine);
    _routine.Reset();
}

engine::Routine ScrollbarIncrementer::HoldRoutine(bool increment) {
    co_await engine::Seconds(HoldFrequency);
    // At the end the relay is off and the release will never be heard: the hold ends there.
    while (increment ? StepBy(Step, 1) : StepBy(-Step, 0)) co_await engine::Seconds(HoldFrequency);
    // Clears the handle when the hold ends by itself at the end of the bar.
    _routine.Reset();
}

}  // namespace Tromlet
