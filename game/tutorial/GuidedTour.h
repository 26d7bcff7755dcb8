#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace Tromlet {

class HomeUI;
class TutorialManager;

// A walk through the home screen on the guided tutorial, for developers (the test panel starts
// it; the game itself never does). Each step of the tutorial tables gets a hook: a welcome box,
// then the Play, Shop and Options buttons lifted in turn out of the dimmed screen with the box's
// phrase and the arrow, and at last Play again, whose tap ends the tutorial and starts a round.
// While a button is highlighted, a tap on it moves the tutorial on instead of reaching the button,
// so the tour never opens a screen; a step that the tables keep from a plain "continue" (a tap on
// the box) waits for that tap. Only the last step's button also does its own job, once the
// tutorial has ended.
class GuidedTour : public engine::Component {
public:
    // Starts the tour over the home screen. Refused, with a log line, when the home screen is
    // missing or not showing (a round, the shop or the options are open).
    bool Start();
    bool IsRunning() const { return _running; }

    // What each step highlights, nullptr for a box without a highlight.
    static engine::Button* StepControl(HomeUI& home, int step);

protected:
    void OnDestroyed() override;

private:
    struct Spot {
        int step = 0;
        engine::Ref<engine::SceneObject> control;
        // A clear button over the control while its step is current: the tap moves the tutorial
        // on instead of reaching the control.
        engine::Ref<engine::SceneObject> catcher;
    };

    void ShowStep(int step);
    void StopCatching();
    void DestroyCatchers();
    void Finish();
    engine::Routine InitializeRoutine();

    engine::Ref<TutorialManager> _tutorial;
    engine::Ref<HomeUI> _home;
    std::vector<Spot> _spots;
    int _listener = 0;
    bool _running = false;
};

}  // namespace Tromlet
