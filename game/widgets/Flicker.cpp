/*
 * Blinks a list of objects from a single routine, and leaves them shown whether the flicker runs
 * out or is stopped early.
 */
#include "game/widgets/Flicker.h"

namespace Tromlet {

namespace {
// Blink counts add up 0.2 at a time in floats; this keeps 0.8 seconds from turning into 0.79999.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

void Flicker::SetFlicker(float seconds, std::function<void()> callback) {
    StopFlicker();
    _routine = StartRoutine(FlickerRoutine(seconds, std::move(callback)), "Flicker");
}

void Flicker::StopFlicker() {
    if (_routine.IsRunning()) StopRoutine(_routine);
    _routine.Reset();
    ShowAll(true);
}

void Flicker::ShowAll(bool show) {
    for (auto& object : Objects)
        if (object) object->SetActive(show);
}

engine::Routine Flicker::FlickerRoutine(float seconds, std::function<void()> callback) {
    float t = 0;
    // Tested once per full blink of 0.4 seconds, so a time rounds up to whole blinks: 0.8 gives
    // two, 0.9 gives three. Zero or less goes straight to the callback.
    while (t < seconds - kTimeSlack) {
        ShowAll(false);
        co_await engine::Seconds(FLICKER_DELAY);
        t += FLICKER_DELAY;
        ShowAll(true);
        co_await engine::Seconds(FLICKER_DELAY);
        t += FLICKER_DELAY;
    }
    if (callback) callback();
}

}  // namespace Tromlet
