#include "game/widgets/MenuSelector.h"

#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/popups/PopupBase.h"
#include "game/widgets/TvScreen.h"

namespace Tromlet {

namespace {
constexpr const char* kScaleRoutine = "MenuSelector.Scale";
}

void MenuSelector::SetSelect(bool isSelect, bool invokeOnSelect) {
    if (!IsAndroidTvScreen()) return;
    if (isSelect && SelectAction) SelectAction->onClick.Invoke();
    if (invokeOnSelect && OnSelect) OnSelect(isSelect);
    if (UseScaleAnimation && Owner().ActiveInHierarchy()) StartScaling(isSelect);
    if (SelectObject) SelectObject->SetActive(isSelect);
}

void MenuSelector::SetLink(Enum::SelectDirection direction, MenuSelector* selector) {
    GetLink(direction).Selector = selector;
}

MenuSelector::DirectionLink& MenuSelector::GetLink(Enum::SelectDirection direction) {
    for (auto& link : Link)
        if (link.Direction == direction) return link;
    throw std::out_of_range("MenuSelector on " + Owner().Path() + " has no link entry for " + Enum::Name(direction));
}

// A selector that was selected when hidden comes back enlarged.
void MenuSelector::OnEnabled() {
    if (UseScaleAnimation && IsSelectActive() && IsAndroidTvScreen()) StartScaling(true);
}

// The first key down this frame wins; only one of them acts.
void MenuSelector::OnFrame() {
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    if (input->KeyDown(engine::Key::Left))
        Select(Enum::SelectDirection::Left);
    else if (input->KeyDown(engine::Key::Right))
        Select(Enum::SelectDirection::Right);
    else if (input->KeyDown(engine::Key::Up))
        Select(Enum::SelectDirection::Up);
    else if (input->KeyDown(engine::Key::Down))
        Select(Enum::SelectDirection::Down);
    else if (input->KeyDown(engine::Key::ControllerButton0))
        Click();
}

void MenuSelector::Select(Enum::SelectDirection direction) {
    if (!IsSelectActive() || !CheckPopup()) return;
    GetLink(direction);  // a missing entry is an error of the set-up, reported now
    StartRoutine(MoveRoutine(direction), "MenuSelector.Move");
}

// Deferred to the end of the frame, so that the neighbour, whose own key handling may still run
// this frame, does not act on the same press.
engine::Routine MenuSelector::MoveRoutine(Enum::SelectDirection direction) {
    co_await engine::EndOfFrame();
    MenuSelector* next = GetLink(direction).Selector.Get();
    if (!next) co_return;
    next->SetSelect(true, true);
    SetSelect(false, true);
}

// An unusable button stays unpressed, as it would under a finger: a closing popup turns its
// buttons off so that a second confirm during the transition cannot close it (and the one below) again.
//
// One confirm press presses one button: a popup's selector that closes it must not leave the same
// press to the selection of the popup below, whose selectors may run later in the same frame.
void MenuSelector::Click() {
    if (!IsSelectActive() || !CheckPopup()) return;
    if (!ClickAction || !ClickAction->IsInteractable()) return;
    if (auto* input = GetWorld().GetSystem<engine::Input>()) input->ConsumeKey(engine::Key::ControllerButton0);
    ClickAction->onClick.Invoke();
}

bool MenuSelector::CheckPopup() const {
    if (!IsForPopup) return PopupBase::PopupStack.empty() && !PopupBase::AlredyTriggerClose;
    if (IsLastPopup) return true;
    return static_cast<int>(PopupBase::PopupStack.size()) == PopupStack;
}

void MenuSelector::StartScaling(bool isSelect) {
    StopRoutines(kScaleRoutine);
    StartRoutine(ScaleRoutine(isSelect), kScaleRoutine);
}

engine::Routine MenuSelector::ScaleRoutine(bool isSelect) {
    engine::Transform& t = GetTransform();
    if (!_isAnimConfig) {
        _source = t.LocalScale();
        _target = _source * ScalingFactor;
        _isAnimConfig = true;
    }
    engine::Vec3 from = isSelect ? _source : _target;
    engine::Vec3 to = isSelect ? _target : _source;
    if (t.LocalScale() == to) co_return;
    float elapsed = 0;
    while (elapsed < SCALE_DURATION) {
        t.SetLocalScale(engine::Lerp(from, to, engine::Clamp01(elapsed / SCALE_DURATION)));
        co_await engine::NextFrame();
        elapsed += GetWorld().GetTime().DeltaTime();
    }
    t.SetLocalScale(to);
}

}  // namespace Tromlet
