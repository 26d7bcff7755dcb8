/*
 * Builds the confirm/reject popup on a fresh root object and stores the parts in the fields that
 * the PopupSelection setters work on. The frame comes first because the title, the question, the
 * slots and the buttons are all placed in it.
 */
#include "game/popups/PopupTemplates.h"

#include "engine/core/Scene.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupLook.h"
#include "game/popups/PopupSelection.h"
#include "game/widgets/DefaultSelector.h"
#include "game/widgets/MenuSelector.h"

namespace Tromlet {

void BuildPopupSelection(engine::SceneObject& root) {
    auto& popup = root.Add<PopupSelection>();
    PopupFrame frame = BuildPopupFrame(root, {PopupSelection::DEFAULT_WIDTH, PopupSelection::DEFAULT_HEIGHT});
    engine::SceneObject& panel = frame.panel->Owner();
    popup.Background = frame.panel;
    popup.TitleText = &AddTitle(frame);
    popup.QuestionText = &AddBody(frame, "Question", 130, 100, PopupSelection::DEFAULT_QUESTION_SIZE);
    // Left before right, as SetReverse indexes them. The buttons below start at the same two
    // places, reject left and confirm right, which matches SetReverse(false).
    popup.Positions = {&AddSlot(panel, "LeftSlot", POPUP_BUTTON_SIZE, {-POPUP_BUTTON_X, POPUP_BUTTON_Y}),
                       &AddSlot(panel, "RightSlot", POPUP_BUTTON_SIZE, {POPUP_BUTTON_X, POPUP_BUTTON_Y})};
    auto& reject =
        AddButton(panel, "RejectButton", PopupLook::REJECT, POPUP_BUTTON_SIZE, {-POPUP_BUTTON_X, POPUP_BUTTON_Y});
    auto& confirm =
        AddButton(panel, "ConfirmButton", PopupLook::CONFIRM, POPUP_BUTTON_SIZE, {POPUP_BUTTON_X, POPUP_BUTTON_Y});
    popup.ConfirmButton = &confirm;
    popup.RejectButton = &reject;
    popup.ConfirmText = &ButtonCaption(confirm);
    popup.RejectText = &ButtonCaption(reject);
    // The back key answers no.
    popup.CloseButton = &reject;
    popup.ButtonList = {&confirm, &reject};
    BindClose(confirm, popup);
    BindClose(reject, popup);

    popup.DefaultSelector = &AddSelectorRow(frame, {&reject, &confirm}, 1);
    // Confirm first, as LinkSelectors expects, although the row above lists reject first. Swapped
    // entries would give each button the other's links.
    popup.Selectors = {confirm.Get<MenuSelector>(), reject.Get<MenuSelector>()};
    AddPopupTransitions(frame, popup);
}

}  // namespace Tromlet
