/*
 * Builds the one-button message popup on the given root: the component comes first, then the frame
 * whose panel takes title, body and close button, and last the transitions.
 */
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
    AddCloseButtonRow(frame, popup);
    AddPopupTransitions(frame, popup);
}

}  // namespace Tromlet
