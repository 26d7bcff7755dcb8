#include "game/popups/PopupBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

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
    _inTransition = false;
    // Cleared before the call, so a callback may store a new one for the next transition.
    std::function<void()> callback = std::exchange(OnSync, nullptr);
    if (callback) callback();
    AlredyTriggerClose = false;
}

void PopupBase::SetEvent(int value) {
    bool unchanged = (Animator ? Animator->GetInteger(EventParameter) : _event) == value;
    _event = value;
    if (Animator) Animator->SetInteger(EventParameter, value);
    if (!unchanged) {
        _inTransition = true;
        return;
    }
    // The same value again starts no transition, so none would report back: a popup shown while
    // open, or closed while closed, is settled on the next frame instead. One still under way
    // reports for both.
    if (!_inTransition) StartRoutine(SettleRoutine(), "PopupBase.Settle");
}

engine::Routine PopupBase::SettleRoutine() {
    co_await engine::NextFrame();
    if (!_inTransition) Sync();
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
