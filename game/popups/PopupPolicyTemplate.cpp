/*
 * Builds the policy popup: a masked viewport in the panel holds a content rectangle, which in turn
 * holds the text label. The component gets the text sizer and the scroll view, through which it
 * later fills in the answer and returns to the top.
 */
#include "engine/core/Scene.h"
#include "engine/ui/RectMask.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/PopupLook.h"
#include "game/popups/PopupPolicy.h"
#include "game/popups/PopupTemplates.h"
#include "game/widgets/RemoteScroll.h"

namespace Tromlet {

void BuildPopupPolicy(engine::SceneObject& root) {
    auto& popup = root.Add<PopupPolicy>();
    PopupFrame frame = BuildPopupFrame(root, {660, 1100});
    SetPhrase(AddTitle(frame), "PopupTitle/PrivacyPolicy");

    // The text scrolls between the title and the close button; its rectangle grows with it.
    engine::SceneObject& viewport = frame.panel->Owner().GetScene().Create("Viewport", &frame.panel->Owner());
    auto& viewRect = viewport.Add<engine::LayoutRect>();
    viewRect.SetAnchors({0, 0}, {1, 1});
    viewRect.SetOffsetMin({40, 150});
    // On the 660 by 1100 panel these insets leave a view 580 wide and 820 high.
    viewRect.SetOffsetMax({-40, -130});
    viewport.Add<engine::RectMask>();
    engine::SceneObject& content = viewport.GetScene().Create("Content", &viewport);
    auto& contentRect = content.Add<engine::LayoutRect>();
    contentRect.SetAnchors({0, 1}, {1, 1});
    // Anchors and pivot both sit at the top edge, so added height extends downwards and the first
    // line stays in place.
    contentRect.SetPivot({0.5f, 1});
    // Exactly as wide as the view; the text wraps a little inside it, clear of where it is cut.
    contentRect.SetSizeDelta({0, 0});
    engine::Label& text = AddLabel(content, "Text", {0, 0}, {1, 1}, {16, 0}, {-16, 0}, 30, PopupLook::BODY);
    // With best fit off, a long text keeps size 30 and needs more height instead of shrinking.
    text.SetBestFit(false, 30, 30);
    text.SetWrap(true);
    text.SetAlignment(engine::TextAlignment::UpperLeft);
    auto& size = content.Add<DynamicTextSize>();
    size.Text = &text;
    size.Rect = &contentRect;
    popup.TextSize = &size;

    auto& scroll = viewport.Add<engine::ScrollView>();
    scroll.horizontal = false;
    scroll.content = &contentRect;
    scroll.viewport = &viewRect;
    popup.Scroll = &scroll;
    auto& keys = viewport.Add<RemoteScroll>();
    keys.Scroll = &scroll;
    keys.Popup = &popup;

    AddCloseButtonRow(frame, popup);
    // Must follow AddCloseButtonRow, which sets CloseButtonText; no setter of this popup writes
    // the caption.
    SetPhrase(*popup.CloseButtonText, "Popup/Ok");
    AddPopupTransitions(frame, popup);
}

}  // namespace Tromlet
