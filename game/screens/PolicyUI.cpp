#include "game/screens/PolicyUI.h"

#include <algorithm>

#include "game/popups/PolicySource.h"
#include "game/services/PolicyText.h"

namespace Tromlet {

void PolicyUI::Show() {
    engine::Ref<PolicyUI> self(this);
    PolicySource::Fetch([self](const std::string& text, bool served) {
        PolicyUI* page = self.Get();
        if (!page) return;
        // A served text the page already has is newer than the shipped copy: it stays.
        if (!served && page->_served) return;
        page->_served = page->_served || served;
        page->SetContent(text);
    });
    if (Page) Page->SetActive(true);
}

void PolicyUI::Close() {
    if (Page) Page->SetActive(false);
}

void PolicyUI::SetContent(const std::string& content) {
    if (!Text) return;
    if (TextSize)
        TextSize->SetText(ReflowPolicyText(content));
    else
        Text->SetText(ReflowPolicyText(content));
    // The scrolled content takes the text's height (never less than the view), so the whole
    // policy can be read whatever its length.
    if (Scroll && Scroll->content) {
        float view = Scroll->viewport ? Scroll->viewport->Height() : 0;
        Scroll->content->SetHeight(std::max(Text->PreferredHeight() + 40, view));
        Scroll->ScrollToTop();
    }
}

}  // namespace Tromlet
