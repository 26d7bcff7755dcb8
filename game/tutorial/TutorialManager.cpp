/*
 * Moves the step number through the sections of the tutorial tables and keeps the visual aids in
 * time with it. Initialize loads the aids once and then calls FromStart; after that, advances go
 * through NextStep, with CheckNextStep and CheckTriggerStep as conditions in front of it. NextStep
 * asks NextOf for the following step, hides the aids, stores the step, starts the routine for its
 * hook and raises OnChangeStep. A scene-loaded listener, held from OnCreate to OnDestroyed, clears
 * up controls left under the canvas.
 */
#include "game/tutorial/TutorialManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "game/data/DataStatic.h"
#include "game/data/GameInitData.h"
#include "game/framework/AddressableManager.h"
#include "game/framework/Manager.h"
#include "game/popups/PopupBase.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialHighlight.h"
#include "game/tutorial/TutorialMask.h"
#include "game/tutorial/TutorialOverlay.h"

namespace Tromlet {

namespace {
constexpr const char* kLog = "[Tutorial] ";
}  // namespace

void TutorialManager::OnCreate() {
    _sceneListener = GetWorld().AddSceneLoadedListener([self = engine::Ref<TutorialManager>(this)](engine::Scene&) {
        if (self) self->ReturnStrandedHighlights();
    });
}

void TutorialManager::OnDestroyed() {
    if (_sceneListener) GetWorld().RemoveSceneLoadedListener(_sceneListener);
    _sceneListener = 0;
}

// Erasing instead of storing an empty function keeps HasStepHook truthful and spares
// StepHookRoutine from calling an empty std::function, which would throw.
void TutorialManager::SetStepHook(int step, std::function<void()> hook) {
    if (hook)
        _stepHooks[step] = std::move(hook);
    else
        _stepHooks.erase(step);
}

// With two sections the step after the last pace is 3001, whose section 3 exceeds the table's size
// of 2. Before Initialize the answer is false whatever the step.
bool TutorialManager::IsFinished() const {
    const GameInitData* tables = Tables();
    return _isInitialize && tables && GetSection(_currentStep) > static_cast<int>(tables->TutorialSectionStep.size());
}

const GameInitData* TutorialManager::Tables() const {
    DataStatic* data = DataStatic::GetInstance();
    return data ? data->InitData.get() : nullptr;
}

// Throws on a missing asset manager, object or component, so the failure travels through LoadAids
// to whoever awaits Initialize.
template <class T>
engine::Task<T*> TutorialManager::LoadAid(const char* address, engine::SceneObject* parent) {
    Manager* hub = Manager::GetInstance();
    if (!hub || !hub->Addressable) throw std::logic_error(std::string("no asset manager to load '") + address + "' with");
    engine::Task<engine::SceneObject*> make = hub->Addressable->InstantiateAsync(address, parent);
    engine::SceneObject* object = co_await make;
    T* component = object ? object->Get<T>() : nullptr;
    if (!component)
        throw std::runtime_error(std::string("the tutorial template '") + address + "' has no " +
                                 engine::DottedTypeName<T>() + " component");
    co_return component;
}

engine::Task<void> TutorialManager::LoadAids() {
    engine::Task<engine::SceneObject*> canvas =
        Manager::GetInstance()->Addressable->InstantiateAsync("TutorialCanvas", &Owner());
    engine::SceneObject* made = co_await canvas;
    if (!made) throw std::runtime_error("the tutorial template 'TutorialCanvas' made nothing");
    Parent = made;
    {
        engine::Task<TutorialBox*> box = LoadAid<TutorialBox>("TutorialBox", made);
        _box = co_await box;
    }
    {
        engine::Task<TutorialArrow*> arrow = LoadAid<TutorialArrow>("TutorialArrow", made);
        _arrow = co_await arrow;
    }
    {
        engine::Task<TutorialMask*> mask = LoadAid<TutorialMask>("TutorialMask", made);
        _mask = co_await mask;
    }
    {
        engine::Task<TutorialOverlay*> overlay = LoadAid<TutorialOverlay>("TutorialOverlay", made);
        _overlay = co_await overlay;
    }
}

engine::Task<bool> TutorialManager::Initialize() {
    // The manager can be destroyed while this coroutine is suspended, so self is tested after each
    // wait here before members are touched.
    engine::Ref<TutorialManager> self(this);
    if (!_isInitialize) {
        if (_loading) {
            // Someone else is loading the aids: share that load and its outcome.
            co_await engine::Until([self] { return !self || !self->_loading; });
            if (!self) throw std::runtime_error("the tutorial manager went away while its aids loaded");
            if (!_isInitialize) std::rethrow_exception(_loadError);
        } else {
            _loading = true;
            _loadError = nullptr;
            try {
                engine::Task<void> load = LoadAids();
                co_await load;
            } catch (...) {
                if (self) {
                    _loadError = std::current_exception();
                    _loading = false;
                }
                throw;
            }
            if (!self) throw std::runtime_error("the tutorial manager went away while its aids loaded");
            _loading = false;
            // Must be set before FromStart, since NextStep refuses to run without it.
            _isInitialize = true;
        }
    }
    PopupBase::HideAllActivePopup();
    // Tries the first move without making it: NextStep would only log when section 1 is missing,
    // while this fails the task.
    int first = 0;
    if (!NextOf(JoinStep(1, 0), first))
        throw std::out_of_range("the tutorial tables have no section 1 to start from");
    FromStart();
    co_return true;
}

// Step 1000 is pace 0, just before the first real step, so one ordinary advance lands on 1001 with
// its hook and notification.
void TutorialManager::FromStart() {
    _currentStep = JoinStep(1, 0);
    NextStep();
}

bool TutorialManager::CheckNextStep() { return CheckNextStep(_currentStep); }

// The argument is only compared with the excluded steps; the advance itself starts from the
// current step.
bool TutorialManager::CheckNextStep(int step) {
    if (!_isInitialize) return false;
    if (const GameInitData* tables = Tables())
        for (int excluded : tables->TutorialExcludeStepArray)
            if (excluded == step) return false;
    NextStep();
    return true;
}

// A trigger's numeric value is a step number, so a trigger for another step is ignored.
bool TutorialManager::CheckTriggerStep(Enum::TutorialTrigger trigger) {
    if (!_isInitialize || static_cast<int>(trigger) != _currentStep) return false;
    NextStep();
    return true;
}

// Changes no state, so Initialize can use it as a test. With counts {3, 2}, 1001 gives 1002, 1003
// gives 2001, 2002 gives the end step 3001, and 3001 itself fails.
bool TutorialManager::NextOf(int step, int& next) const {
    const GameInitData* tables = Tables();
    int section = GetSection(step);
    if (!tables || section < 1 || section > static_cast<int>(tables->TutorialSectionStep.size())) {
        engine::Log::Error(std::string(kLog) + "Step " + std::to_string(step) + " is outside the tutorial tables (" +
                           std::to_string(tables ? tables->TutorialSectionStep.size() : 0) + " sections)");
        return false;
    }
    int count = tables->TutorialSectionStep[section - 1];
    if (count > MAX_PACE) {
        engine::Log::Warning(std::string(kLog) + "Section " + std::to_string(section) + " lists " +
                             std::to_string(count) + " paces; a section holds at most " + std::to_string(MAX_PACE));
        count = MAX_PACE;
    }
    // The pace plus one, not the step's: a clamped count of 999 must still leave for the next section.
    int nextPace = GetPace(step) + 1;
    // At 1999 with a clamped count, nextPace is 1000 and the result 2001; the pace of 2000 would
    // read as 0 and not exceed the count.
    next = nextPace > count ? JoinStep(section + 1, 1) : step + 1;
    return true;
}

void TutorialManager::NextStep() {
    if (!_isInitialize) {
        engine::Log::Error(std::string(kLog) + "NextStep before the tutorial has been initialised");
        return;
    }
    int next = 0;
    // Decided before anything is hidden, so a refused advance leaves aids and step untouched.
    if (!NextOf(_currentStep, next)) return;
    Hide();
    // Stored before the event, so listeners that ask CurrentStep or IsFinished see the new step.
    _currentStep = next;
    StartRoutine(StepHookRoutine(next), "TutorialManager.StepHook");
    OnChangeStep.Invoke();
}

// A hook runs on the next frame, after the change notification, as a delayed call would.
engine::Routine TutorialManager::StepHookRoutine(int step) {
    co_await engine::NextFrame();
    // Looked up only now, so a hook set or removed by an OnChangeStep listener still counts.
    auto hook = _stepHooks.find(step);
    if (hook == _stepHooks.end()) co_return;
    std::function<void()> run = hook->second;  // a hook may replace itself
    run();
}

void TutorialManager::Hide() {
    if (_box) _box->Hide();
    if (_arrow) _arrow->Hide();
    if (_overlay) _overlay->Hide();
    if (_mask) _mask->Hide();
}

void TutorialManager::HideCurrentHighlightObject() {
    for (TutorialHighlight* highlight : GetWorld().FindAll<TutorialHighlight>()) {
        if (!highlight->IsActiveAndEnabled()) continue;
        for (int step : highlight->Steps)
            if (step == _currentStep) {
                highlight->SetOriginParent();
                break;
            }
    }
}

// Steps play no part here, unlike in HideCurrentHighlightObject: whatever is still lifted when a
// scene loads leaves the canvas.
void TutorialManager::ReturnStrandedHighlights() {
    if (!Parent) return;
    for (TutorialHighlight* highlight : Parent->GetAllInChildren<TutorialHighlight>(true)) {
        if (!highlight->IsLifted()) continue;
        if (highlight->Parent)
            highlight->SetOriginParent();
        else
            highlight->Owner().Destroy();  // its screen is gone; it goes with it
    }
}

}  // namespace Tromlet
