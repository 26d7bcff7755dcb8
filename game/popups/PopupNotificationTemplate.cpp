/*
 * Builds the reward notice on a root object: the popup component, a 560 by 540 frame, then the
 * title, icon, reward line and close button. References to the parts go into the component's
 * public fields, which its setters later write through.
 */
#include "game/popups/PopupTemplates.h"

#include "engine/core/Scene.h"
#include "engine/ui/UiImage.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupLook.h"
#include "game/popups/PopupNotification.h"

namespace Tromlet {

void BuildPopupNotification(engine::SceneObject& root) {
    auto& popup = root.Add<PopupNotification>();
    PopupFrame frame = BuildPopupFrame(root, {560, 540});
    engine::SceneObject& panel = frame.panel->Owner();
    popup.TitleText = &AddTitle(frame);

    engine::SceneObject& icon = panel.GetScene().Create("Icon", &panel);
    auto& iconRect = icon.Add<engine::LayoutRect>();
    iconRect.SetSizeDelta({150, 150});
    iconRect.SetAnchoredPosition({0, 50});
    auto& iconImage = icon.Add<engine::UiImage>();
    iconImage.color = PopupLook::PANEL_EDGE;  // a coin-coloured disc until a picture is set
    // A picture that is not square keeps its proportions inside the 150 by 150 box.
    iconImage.preserveAspect = true;
    iconImage.raycastTarget = false;
    popup.Icon = &iconImage;

    popup.RewardText = &AddLabel(panel, "Reward", {0, 0}, {1, 0}, {32, 130}, {-32, 200}, 44, PopupLook::EMPHASIS);
    AddCloseButtonRow(frame, popup);
    AddPopupTransitions(frame, popup);
}

}  // namespace Tromlet
