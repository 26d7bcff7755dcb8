#include "game/widgets/RemoteScroll.h"

#include <algorithm>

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
    if (input->KeyDown(engine::Key::Up))
        ScrollBy(1);
    else if (input->KeyDown(engine::Key::Down))
        ScrollBy(-1);
}

void RemoteScroll::ScrollBy(float pages) {
    if (!Scroll || !Scroll->content || !Scroll->viewport) return;
    const float view = Scroll->viewport->Height();
    const float hidden = Scroll->content->Height() - view;
    // A text that fits has nowhere to go.
    if (hidden <= 0) return;
    Scroll->StopMovement();
    const float step = pages * view * PageShare / hidden;
    Scroll->SetVerticalNormalizedPosition(std::clamp(Scroll->VerticalNormalizedPosition() + step, 0.0f, 1.0f));
}

}  // namespace Tromlet
