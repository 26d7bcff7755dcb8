#include "game/popups/PopupTemplates.h"

#include "engine/core/Scene.h"
#include "game/popups/PopupConsent.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupLook.h"

namespace Tromlet {

// The answer is required: no close button for the back key.
void BuildPopupConsent(engine::SceneObject& root) {
    auto& popup = root.Add<PopupConsent>();
    PopupFrame frame = BuildPopupFrame(root, {620, 540});
    engine::SceneObject& panel = frame.panel->Owner();
    SetPhrase(AddTitle(frame), "PopupTitle/Consent");
    popup.QuestionText = &AddBody(frame, "Question", 130, 100, 32);
    auto& disagree =
        AddButton(panel, "DisagreeButton", PopupLook::REJECT, POPUP_BUTTON_SIZE, {-POPUP_BUTTON_X, POPUP_BUTTON_Y});
    auto& agree =
        AddButton(panel, "AgreeButton", PopupLook::CONFIRM, POPUP_BUTTON_SIZE, {POPUP_BUTTON_X, POPUP_BUTTON_Y});
    SetPhrase(ButtonCaption(disagree), "Consent/Disagree");
    SetPhrase(ButtonCaption(agree), "Consent/Agree");
    popup.ButtonList = {&agree, &disagree};
    // Closed before the answer goes out, so whatever the answer opens next is not popped by this close.
    engine::Ref<PopupConsent> self(&popup);
    agree.onClick.AddBoundListener([self] {
        if (!self) return;
        self->Close();
        self->SetConsent(true);
    });
    disagree.onClick.AddBoundListener([self] {
        if (!self) return;
        self->Close();
        self->SetConsent(false);
    });
    AddSelectorRow(frame, {&disagree, &agree}, 1);
    AddPopupTransitions(frame, popup);
}

}  // namespace Tromlet
