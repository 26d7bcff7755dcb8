#pragma once
#include <exception>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/ui/UiEvent.h"
#include "game/framework/Enum.h"

namespace Tromlet {

class GameInitData;
class TutorialArrow;
class TutorialBox;
class TutorialMask;
class TutorialOverlay;

// The guided tutorial's steps. A step joins a section and a pace: step = section * 1000 + pace.
// The hub creates the manager; it stays idle until someone runs Initialize, which loads the
// visual aids under the tutorial canvas and starts at pace 1 of section 1. Each advance hides
// the aids, moves to the next pace (or to pace 1 of the next section), raises OnChangeStep and,
// on the next frame, runs the hook registered for the new step, which shows what that step needs.
class TutorialManager : public engine::Component {
public:
    static constexpr int MULTIPLIER = 1000;
    // A section holds at most this many paces.
    static constexpr int MAX_PACE = MULTIPLIER - 1;

    // The tutorial canvas; the aids and the lifted controls live under it.
    engine::Ref<engine::SceneObject> Parent;
    // After every step change, before that step's hook.
    engine::UiEvent<> OnChangeStep;

    bool IsInitialize() const { return _isInitialize; }
    int CurrentStep() const { return _currentStep; }
    int CurrentSection() const { return GetSection(_currentStep); }
    int CurrentPace() const { return GetPace(_currentStep); }
    // At the end step, past the last pace of the last section.
    bool IsFinished() const;
    TutorialArrow* Arrow() const { return _arrow.Get(); }
    TutorialMask* Mask() const { return _mask.Get(); }
    TutorialBox* Box() const { return _box.Get(); }
    TutorialOverlay* Overlay() const { return _overlay.Get(); }

    // The code a step runs when it becomes current, one frame after the change. Replaces the
    // step's earlier hook; an empty hook removes it. A step without a hook shows nothing.
    void SetStepHook(int step, std::function<void()> hook);
    bool HasStepHook(int step) const { return _stepHooks.count(step) > 0; }

    // Loads the aids once ("TutorialCanvas" under this object, then "TutorialBox",
    // "TutorialArrow", "TutorialMask", "TutorialOverlay" under the canvas), closes every popup and
    // starts from the beginning. A template that fails to load or lacks its component fails the
    // task, naming the address; aids loaded until then stay. A call while another one is loading
    // waits for that load instead of starting a second one.
    engine::Task<bool> Initialize();
    // Back to step 1000 and one advance from there.
    void FromStart();
    // A plain "continue" (the box or the overlay): advances unless the step is excluded.
    bool CheckNextStep();
    bool CheckNextStep(int step);
    // Advances when the trigger names the current step.
    bool CheckTriggerStep(Enum::TutorialTrigger trigger);
    // Hides the aids and moves one step on. Before Initialize, or from a step whose section the
    // tables do not have (the end step), it logs an error and changes nothing.
    void NextStep();
    // The box (only while it is open), the arrow, the overlay, then the mask.
    void Hide();
    // Sends every lifted control of the current step back to its home.
    void HideCurrentHighlightObject();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static int JoinStep(int section, int pace) { return pace + section * MULTIPLIER; }
    static int GetSection(int step) { return step / MULTIPLIER; }
    static int GetPace(int step) { return step % MULTIPLIER; }

    engine::Task<void> LoadAids();
    template <class T>
    engine::Task<T*> LoadAid(const char* address, engine::SceneObject* parent);
    // The step after `step` by the tables; false (logged) when the tables do not cover it.
    bool NextOf(int step, int& next) const;
    const GameInitData* Tables() const;
    engine::Routine StepHookRoutine(int step);
    // Lifted controls whose scene went away are sent home, or go with their home.
    void ReturnStrandedHighlights();

    engine::Ref<TutorialBox> _box;
    engine::Ref<TutorialOverlay> _overlay;
    bool _isInitialize = false;
    int _currentStep = 0;
    engine::Ref<TutorialArrow> _arrow;
    engine::Ref<TutorialMask> _mask;

    std::map<int, std::function<void()>> _stepHooks;
    bool _loading = false;
    std::exception_ptr _loadError;
    int _sceneListener = 0;
};

}  // namespace Tromlet
