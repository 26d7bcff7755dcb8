#include "game/popups/PopupTemplates.h"

#include "engine/core/Scene.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupLook.h"

namespace Tromlet {

void BuildPopupInfo(engine::SceneObject& root) {
    auto& popup = root.Add<PopupInfo>();
    PopupFrame frame = BuildPopupFrame(root, {560, 420});
    popup.TitleText = &AddTitle(frame);
    popup.InfoText = &AddBody(frame, "Info", 130, 100, 30);
    auto& close =
        AddButton(frame.panel->Owner(), "CloseButton", PopupLook::NEUTRAL, POPUP_BUTTON_SIZE, {0, POPUP_BUTTON_Y});
    popup.CloseButtonText = &ButtonCaption(close);
    popup.CloseButton = &close;
    popup.ButtonList = {&close};
    BindClose(close, popup);
    AddSelectorRow(frame, {&close}, 0);
    AddPopupTransitions(frame, popup);
}

}  // namespace Tromlet
