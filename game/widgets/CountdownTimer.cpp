#include "game/widgets/CountdownTimer.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/framework/ScreenBase.h"

namespace Tromlet {

engine::Component* CountdownTimer::Host() {
    if (!_mainRoutine) {
        // Without a screen controller (a scene of its own) the countdown lives here instead.
        engine::Component* screen = ScreenBase::GetInstance();
        _mainRoutine = screen ? screen : static_cast<engine::Component*>(this);
    }
    return _mainRoutine.Get();
}

void CountdownTimer::StartCountdown(int seconds, std::function<void()> callback) {
    engine::Component* host = Host();
    if (_routine.IsRunning()) host->StopRoutine(_routine);
    _routine.Reset();
    unsigned run = ++_run;
    engine::RoutineHandle handle =
        host->StartRoutine(CountdownRoutine(seconds, std::move(callback), run), "CountdownTimer");
    // A countdown that ended at once may have started the next one from its callback.
    if (_run == run) _routine = handle;
}

engine::Routine CountdownTimer::CountdownRoutine(int seconds, std::function<void()> callback, unsigned run) {
    SetLabelShown(true);
    while (seconds > 0) {
        if (Text) Text->SetText(std::to_string(seconds));
        --seconds;
        co_await engine::Seconds(1);
    }
    if (callback) callback();
    if (_run != run) co_return;  // the callback started a new countdown
    _routine.Reset();
    SetLabelShown(false);
}

void CountdownTimer::SetLabelShown(bool shown) {
    if (Text) Text->Owner().SetActive(shown);
}

void CountdownTimer::OnDestroyed() {
    if (_routine.IsRunning()) GetWorld().StopRoutine(_routine);
    _routine.Reset();
    ++_run;
}

}  // namespace Tromlet
