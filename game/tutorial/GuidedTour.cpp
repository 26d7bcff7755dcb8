/*
 * Walks the player through the home buttons by plugging into TutorialManager. Start checks that
 * the tour can run, prepares a highlight and a clear catcher for the buttons in kSpots, hooks the
 * table's steps and runs the manager's Initialize in a routine. From there the manager drives: a
 * step change first reaches the listener, which switches the catchers off, and a frame later the
 * hook calls ShowStep, which shows the aids and switches the step's catcher on. Finish takes
 * hooks, listener and catchers away again.
 */
#include "game/tutorial/GuidedTour.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiImage.h"
#include "game/data/DataStatic.h"
#include "game/data/GameInitData.h"
#include "game/framework/Manager.h"
#include "game/screens/HomeUI.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialBox.h"
#include "game/tutorial/TutorialHighlight.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMask.h"

namespace Tromlet {

namespace {

// The steps of the shipped tables and the home button each one shows. Steps not named here show
// the box alone.
struct StepSpot {
    int step;
    // Names a field of HomeUI rather than a button, so the table can be a constant and is resolved
    // against whichever home screen is found.
    engine::Ref<engine::Button> HomeUI::*control;
};
constexpr StepSpot kSpots[] = {
    {1002, &HomeUI::Play},
    {1003, &HomeUI::Shop},
    {2001, &HomeUI::Setting},
    {2002, &HomeUI::Play},
};

// Lists the steps in playing order: section counts {3, 2} give 1001, 1002, 1003, 2001, 2002. A
// section with count 0 still yields its pace 1, because the manager enters a new section at pace 1
// without looking at its count.
std::vector<int> TableSteps() {
    std::vector<int> steps;
    DataStatic* data = DataStatic::GetInstance();
    if (!data || !data->InitData) return steps;
    const auto& sections = data->InitData->TutorialSectionStep;
    for (size_t s = 0; s < sections.size(); ++s)
        for (int pace = 1; pace <= std::max(1, sections[s]); ++pace)
            steps.push_back(static_cast<int>(s + 1) * TutorialManager::MULTIPLIER + pace);
    return steps;
}

void Report(const std::string& what) { engine::Log::Info("[Tutorial] " + what); }

}  // namespace

engine::Button* GuidedTour::StepControl(HomeUI& home, int step) {
    for (const StepSpot& spot : kSpots)
        if (spot.step == step) return (home.*spot.control).Get();
    return nullptr;
}

bool GuidedTour::Start() {
    Manager* hub = Manager::GetInstance();
    _tutorial = hub ? hub->Tutorial.Get() : nullptr;
    _home = GetWorld().FindFirst<HomeUI>(true);
    if (!_tutorial) {
        engine::Log::Error("[Tutorial] The tour found no tutorial manager on the service hub");
        return false;
    }
    if (!_home || !_home->Play || !_home->Shop || !_home->Setting) {
        engine::Log::Error("[Tutorial] The tour found no home screen with its Play, Shop and Options buttons");
        return false;
    }
    if (_home->GameStart || _home->InShopUI || _home->InOptionUI || _home->InTutorialUI ||
        !_home->Play->Owner().ActiveInHierarchy()) {
        engine::Log::Warning("[Tutorial] The tour runs over the home screen; it is not showing now");
        return false;
    }
    std::vector<int> steps = TableSteps();
    if (steps.empty()) {
        engine::Log::Error("[Tutorial] The tour found no tutorial tables in the game data");
        return false;
    }

    // A tour started again over a running one begins afresh.
    DestroyCatchers();
    for (const StepSpot& step : kSpots) {
        engine::Button* button = (_home.Get()->*step.control).Get();
        engine::SceneObject& control = button->Owner();
        auto* highlight = control.Get<TutorialHighlight>();
        if (!highlight) {
            highlight = &control.Add<TutorialHighlight>();
            highlight->Parent = control.Parent();
            highlight->Rect = control.Get<engine::LayoutRect>();
            highlight->Image = control.Get<engine::UiImage>();
            // Above the box and its clear background, so that a tap reaches it.
            highlight->IsPriority = true;
        }
        // The highlight stays on the button after a tour, so a later Start can find the step
        // already listed and must not add it twice.
        if (std::find(highlight->Steps.begin(), highlight->Steps.end(), step.step) == highlight->Steps.end())
            highlight->Steps.push_back(step.step);

        // One catcher per button, shared by its steps.
        engine::SceneObject* shared = nullptr;
        // Play stands in kSpots for 1002 and 2002: the second row finds the first one's catcher,
        // giving four spots but three catchers.
        for (Spot& spot : _spots)
            if (spot.control.Get() == &control) shared = spot.catcher.Get();
        if (shared) {
            _spots.push_back({step.step, &control, shared});
            continue;
        }
        // As a child of the button, the catcher moves along when the highlight lifts the button to
        // the tutorial canvas.
        engine::SceneObject& catcher = control.GetScene().Create("TutorialTap", &control);
        catcher.Add<engine::LayoutRect>().Stretch();
        catcher.Add<engine::UiImage>().color = engine::Color{1, 1, 1, 0};
        auto& tap = catcher.Add<engine::Button>();
        engine::Ref<TutorialHighlight> lifted(highlight);
        engine::Ref<GuidedTour> self(this);
        engine::Ref<engine::Button> own(button);
        // Play's one listener serves both its steps, so the step is read before NextStep changes
        // it: with counts {3, 2} last is 2002, and a tap at 1002 only advances.
        tap.onClick.AddBoundListener([lifted, self, own, last = steps.back()] {
            if (!lifted || !self || !self->_tutorial) return;
            int before = self->_tutorial->CurrentStep();
            lifted->NextStep();
            // The last step's button does what it says once the tutorial has ended.
            if (before == last && self->_tutorial->IsFinished()) {
                self->Finish();
                if (own) own->Press();
            }
        });
        catcher.SetActive(false);
        _spots.push_back({step.step, &control, &catcher});
    }

    engine::Ref<GuidedTour> self(this);
    // Steps without a button are hooked too, since a step without a hook would show no box.
    for (int step : steps)
        _tutorial->SetStepHook(step, [self, step] {
            if (self) self->ShowStep(step);
        });
    // A restart over a running tour keeps the listener it has; a second one would outlive Finish,
    // which removes only the stored id.
    if (!_listener)
        _listener = _tutorial->OnChangeStep.AddListener([self] {
            if (!self) return;
            self->StopCatching();
            if (self->_tutorial && self->_tutorial->IsFinished()) self->Finish();
        });
    // Set before the routine starts, because ShowStep and Finish do nothing while it is false.
    _running = true;
    Report("tour started over the home screen");
    StartRoutine(InitializeRoutine(), "GuidedTour.Initialize");
    return true;
}

engine::Routine GuidedTour::InitializeRoutine() {
    engine::Task<bool> load = _tutorial->Initialize();
    if (!load.IsDone()) co_await engine::Until([&load] { return load.IsDone(); });
    try {
        // Called for its exception: a failed load is rethrown here, logged, and ends the tour.
        load.Result();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[Tutorial] The tour could not load the tutorial: ") + e.what());
        Finish();
    }
}

void GuidedTour::ShowStep(int step) {
    if (!_running || !_tutorial) return;
    // The home screen went with its scene: the manager has sent its controls home already.
    if (!_home) {
        Finish();
        return;
    }
    TutorialBox* box = _tutorial->Box();
    if (!box) return;
    engine::Button* control = StepControl(*_home, step);
    auto* highlight = control ? control->Owner().Get<TutorialHighlight>() : nullptr;
    if (!highlight) {
        box->Show(TutorialBox::Position::Center);
        return;
    }
    if (TutorialMask* mask = _tutorial->Mask()) mask->Show(*highlight);
    if (TutorialArrow* arrow = _tutorial->Arrow(); arrow && highlight->Rect) arrow->Show(*highlight->Rect);
    box->ShowWithoutOverlay(TutorialBox::Position::Top);
    for (Spot& spot : _spots)
        if (spot.step == step && spot.catcher) spot.catcher->SetActive(true);
}

void GuidedTour::StopCatching() {
    for (Spot& spot : _spots)
        if (spot.catcher) spot.catcher->SetActive(false);
}

// A shared catcher sits in several spots, so gone keeps it from being queued for destruction
// twice.
void GuidedTour::DestroyCatchers() {
    std::vector<engine::SceneObject*> gone;
    for (Spot& spot : _spots)
        if (spot.catcher && std::find(gone.begin(), gone.end(), spot.catcher.Get()) == gone.end()) {
            gone.push_back(spot.catcher.Get());
            GetWorld().QueueDestroy(*spot.catcher);
        }
    _spots.clear();
}

// One ending can lead here more than once, from the change listener and from the last tap, so the
// flag makes later calls return early.
void GuidedTour::Finish() {
    if (!_running) return;
    _running = false;
    DestroyCatchers();
    if (_tutorial) {
        for (int step : TableSteps()) _tutorial->SetStepHook(step, {});
        if (_listener) _tutorial->OnChangeStep.RemoveListener(_listener);
    }
    _listener = 0;
    Report("tour finished");
}

// Only the listener is removed here; hooks left with the manager test their reference to the tour
// before using it.
void GuidedTour::OnDestroyed() {
    if (_tutorial && _listener) _tutorial->OnChangeStep.RemoveListener(_listener);
    _listener = 0;
}

}  // namespace Tromlet
