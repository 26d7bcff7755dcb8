#include "game/popups/PopupTemplates.h"

#include "engine/core/Scene.h"
#include "engine/ui/UiImage.h"
#include "game/framework/Manager.h"
#include "game/popups/PopupConsent.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupLook.h"
#include "game/popups/PopupManager.h"
#include "game/widgets/DefaultSelector.h"
#include "game/widgets/MenuSelector.h"

namespace Tromlet {

// The answer is required: no close button for the back key.
void BuildPopupConsent(engine::SceneObject& root) {
    auto& popup = root.Add<PopupConsent>();
    PopupFrame frame = BuildPopupFrame(root, {620, 600});
    engine::SceneObject& panel = frame.panel->Owner();
    SetPhrase(AddTitle(frame), "PopupTitle/Consent");
    popup.QuestionText = &AddBody(frame, "Question", 196, 100, 32);

    // The policy link between the question and the answers: gold words on the panel, no plate.
    auto& policy = AddButton(panel, "PolicyButton", engine::Color::Clear(), {420, 52}, {0, 150});
    engine::Label& policyCaption = ButtonCaption(policy);
    policyCaption.color = PopupLook::LINK;
    policyCaption.SetBestFit(true, 16, 26);
    SetPhrase(policyCaption, "Consent/ReadPolicy");
    engine::SceneObject& underline = panel.GetScene().Create("Underline", &policy.Owner());
    auto& line = underline.Add<engine::LayoutRect>();
    line.SetAnchors({0.16f, 0}, {0.84f, 0});
    line.SetOffsetMin({0, 8});
    line.SetOffsetMax({0, 10});
    auto& lineImage = underline.Add<engine::UiImage>();
    lineImage.color = PopupLook::LINK;
    lineImage.raycastTarget = false;
    policy.onClick.AddBoundListener([] {
        Manager* hub = Manager::GetInstance();
        if (hub && hub->Popup && hub->Popup->HasPolicy()) hub->Popup->Policy().Show();
    });
    popup.PolicyButton = &policy;
    auto& disagree =
        AddButton(panel, "DisagreeButton", PopupLook::REJECT, POPUP_BUTTON_SIZE, {-POPUP_BUTTON_X, POPUP_BUTTON_Y});
    auto& agree =
        AddButton(panel, "AgreeButton", PopupLook::CONFIRM, POPUP_BUTTON_SIZE, {POPUP_BUTTON_X, POPUP_BUTTON_Y});
    SetPhrase(ButtonCaption(disagree), "Consent/Disagree");
    SetPhrase(ButtonCaption(agree), "Consent/Agree");
    popup.ButtonList = {&agree, &disagree, &policy};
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
    // On a TV, Up from either answer reaches the link and Down comes back to agreeing.
    DefaultSelector& chooser = AddSelectorRow(frame, {&disagree, &agree}, 1);
    MenuSelector& link = AddPopupSelector(policy);
    link.SetLink(Enum::SelectDirection::Down, chooser.Default.Get());
    for (auto& answer : {disagree.Owner().Get<MenuSelector>(), agree.Owner().Get<MenuSelector>()})
        answer->SetLink(Enum::SelectDirection::Up, &link);
    chooser.Others.emplace_back(&link);
    AddPopupTransitions(frame, popup);
}

}  // namespace Tromlet
