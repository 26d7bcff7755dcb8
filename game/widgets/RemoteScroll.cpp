/*
 * Turns Up and Down presses into scroll steps, after checking that this view currently owns the
 * keys.
 */
#include "game/widgets/RemoteScroll.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutRect.h"
#include "game/popups/PopupBase.h"
#include "game/widgets/TvScreen.h"

namespace Tromlet {

bool RemoteScroll::HasTheKeys() const {
    if (!Popup) return PopupBase::PopupStack.empty() && !PopupBase::AlredyTriggerClose;
    return Popup->IsPopupActive() && !PopupBase::PopupStack.empty() && PopupBase::PopupStack.back() == Popup;
}

void RemoteScroll::OnFrame() {
    if (!Scroll || !IsAndroidTvScreen() || !HasTheKeys()) return;
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input) return;
    // Up wins when both keys go down in the same frame.
    if (input->KeyDown(engine::Key::Up))
        ScrollBy(1);
    else if (input->KeyDown(engine::Key::Down))
        ScrollBy(-1);
}

void RemoteScroll::ScrollBy(float pages) {
    if (!Scroll) return;
    // Movement still under way is stopped first, so that it does not add to the step. With
    // PageShare 0.6, one Down press then scrolls by -0.6 viewports.
    Scroll->StopMovement();
    Scroll->ScrollByViewports(pages * PageShare);
}

}  // namespace Tromlet
