/*
 * Fetches the policy text and opens the popup when a non-empty answer arrives, so it may still be
 * closed when Show returns.
 */
#include "game/popups/PopupPolicy.h"

#include "game/popups/PolicySource.h"
#include "game/services/PolicyText.h"

namespace Tromlet {

void PopupPolicy::Show() {
    // The answer may outlive the popup, so the callback holds a reference it can test.
    engine::Ref<PopupPolicy> self(this);
    PolicySource::Fetch([self](const std::string& text, bool) {
        if (PopupPolicy* popup = self.Get()) popup->ShowText(text);
    });
}

void PopupPolicy::ShowText(const std::string& text) {
    if (text.empty()) return;
    ActivatePopup();
    if (TextSize) TextSize->SetText(ReflowPolicyText(text));
    if (Scroll) Scroll->ScrollToTop();
}

}  // namespace Tromlet
