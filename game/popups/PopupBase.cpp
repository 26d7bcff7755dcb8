#include "game/popups/PopupBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "game/data/DataStatic.h"

namespace Tromlet {

std::vector<engine::Ref<PopupBase>> PopupBase::PopupStack;
bool PopupBase::AlredyTriggerClose = false;

void PopupBase::HideAllActivePopup() {
    while (!PopupStack.empty()) {
        engine::Ref<PopupBase> top = PopupStack.back();
        if (top) {
            top->DeactivatePopup();
        } else {
            PopupStack.pop_back();  // a popup destroyed while open has nothing left to close
        }
    }
}

bool PopupBase::IsPopupActive() const {
    if (Animator) return Animator->GetInteger(EventParameter) == 1;
    return _event == 1;
}

void PopupBase::ActivatePopup() {
    // Every popup's title in the display face, whichever kind it is (the fonts load after the
    // popups are built).
    if (engine::SceneObject* title = Owner().Find("Content/Window/Panel/Title"))
        if (auto* label = title->Get<engine::Label>()) DataStatic::UseDisplayFace(*label);
    if (PopupStack.empty() || PopupStack.back() != this) PopupStack.emplace_back(this);
    SetEvent(1);
    AlredyTriggerClose = true;
    SetButtonInteractible(true);
}

// The stack trusts popups to close in the reverse order of opening: the top entry goes,
// whichever popup it is.
void PopupBase::DeactivatePopup() {
    if (!PopupStack.empty()) PopupStack.pop_back();
    SetEvent(-1);
    AlredyTriggerClose = true;
    // At once, so that nothing can be pressed twice during the closing transition.
    SetButtonInteractible(false);
}

void PopupBase::TogglePopup(bool isActive) {
    if (isActive)
        ActivatePopup();
    else
        DeactivatePopup();
}

void PopupBase::SetButtonInteractible(bool interactible) {
    for (auto& button : ButtonList)
        if (button) button->SetInteractable(interactible);
}

void PopupBase::Sync() {
    // Whatever was asked of the animator so far has now played out.
    _awaitingAnimator = false;
    _inTransition = false;
    // Cleared before the call, so a callback may store a new one for the next transition.
    std::function<void()> callback = std::exchange(OnSync, nullptr);
    if (callback) callback();
    AlredyTriggerClose = false;
}

void PopupBase::SetEvent(int value) {
    _event = value;
    if (!Animator) {
        // Nothing plays without an animator: the change is settled on the next frame.
        StartRoutine(SettleRoutine(), "PopupBase.Settle");
        return;
    }
    WatchAnimator();
    Animator->SetInteger(EventParameter, value);
    _awaitingAnimator = true;
}

void PopupBase::WatchAnimator() {
    if (_watched == Animator) return;
    _watched = Animator;
    engine::Ref<PopupBase> self(this);
    Animator->AddEvaluationListener([self](bool tookTransition) {
        if (PopupBase* popup = self.Get()) popup->OnAnimatorEvaluated(tookTransition);
    });
}

// The animator says what it made of the last "Event": a transition whose clip will call Sync, or
// none (shown while open, closed while closed, or both in one frame), when only a transition
// still playing can report, and without one nothing ever would.
void PopupBase::OnAnimatorEvaluated(bool tookTransition) {
    if (!_awaitingAnimator) return;
    _awaitingAnimator = false;
    if (tookTransition) {
        _inTransition = true;
    } else if (!_inTransition) {
        Sync();
    }
}

engine::Routine PopupBase::SettleRoutine() {
    co_await engine::NextFrame();
    Sync();
}

bool PopupBase::BackKeyWentDown() const {
    auto* input = GetWorld().GetSystem<engine::Input>();
    return input && input->KeyDown(engine::Key::Escape);
}

// Every open popup runs this; only the top one is pressed, and the press sets
// AlredyTriggerClose, so one back key closes at most one popup.
void PopupBase::OnFrame() {
    if (!IsPopupActive() || !BackKeyWentDown() || !CloseButton || AlredyTriggerClose) return;
    if (PopupStack.empty()) return;
    PopupBase* top = PopupStack.back().Get();
    if (!top) return;
    if (PopupStack.size() == 1 || top == this) {
        if (top->CloseButton) top->CloseButton->Press();
    }
}

void PopupBase::OnDestroyed() {
    if (!PopupStack.empty()) PopupStack.pop_back();
}

}  // namespace Tromlet
