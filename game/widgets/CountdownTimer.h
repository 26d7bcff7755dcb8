#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace Tromlet {

// A whole-second countdown on a label: shows the seconds left, one second each, then hides the
// label and runs the callback. The countdown runs on the current screen controller, so it keeps
// going while the label's own object is hidden.
class CountdownTimer : public engine::Component {
public:
    engine::Ref<engine::Label> Text;

    // Replaces a running countdown. A negative number counts as 0 (the callback runs at once).
    // The callback may start the next countdown: that one is not cut short by the end of this.
    void StartCountdown(int seconds, std::function<void()> callback = {});
    bool IsCounting() const { return _routine.IsRunning(); }

protected:
    // The routine lives on another component but reads this one.
    void OnDestroyed() override;

private:
    engine::Component* Host();
    engine::Routine CountdownRoutine(int seconds, std::function<void()> callback, unsigned run);
    void SetLabelShown(bool shown);

    engine::RoutineHandle _routine;
    engine::Ref<engine::Component> _mainRoutine;
    // Counts the starts, so the end of one run can tell whether it is still the current one.
    unsigned _run = 0;
};

}  // namespace Tromlet
