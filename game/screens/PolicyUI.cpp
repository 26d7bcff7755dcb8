#include "game/screens/PolicyUI.h"

#include <algorithm>

#include "game/framework/Const.h"
#include "game/framework/Manager.h"
#include "game/net/RequestData.h"
#include "game/net/RequestManager.h"

namespace Tromlet {

void PolicyUI::Show() {
    Manager* hub = Manager::GetInstance();
    if (hub && hub->Request) {
        engine::Ref<PolicyUI> self(this);
        hub->Request->Post<PolicyReturnData>(Const::TROMLET_POLICY, [self](const PolicyReturnData& answer) {
            PolicyUI* page = self.Get();
            if (page && !answer.content.empty()) page->SetContent(answer.content);
        });
    }
    if (Page) Page->SetActive(true);
}

void PolicyUI::Close() {
    if (Page) Page->SetActive(false);
}

namespace {
// The served text is wrapped for a wide page: single line breaks join their lines, so the label
// wraps the text to its own width; blank lines still part the paragraphs.
std::string Reflowed(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') continue;
        bool single = c == '\n' && (i == 0 || text[i - 1] != '\n') && (i + 1 >= text.size() || text[i + 1] != '\n');
        out += single && !out.empty() ? ' ' : c;
    }
    return out;
}
}  // namespace

void PolicyUI::SetContent(const std::string& content) {
    if (!Text) return;
    if (TextSize)
        TextSize->SetText(Reflowed(content));
    else
        Text->SetText(Reflowed(content));
    // The scrolled content takes the text's height (never less than the view), so the whole
    // policy can be read whatever its length.
    if (Scroll && Scroll->content) {
        float view = Scroll->viewport ? Scroll->viewport->Height() : 0;
        Scroll->content->SetHeight(std::max(Text->PreferredHeight() + 40, view));
        Scroll->ScrollToTop();
    }
}

}  // namespace Tromlet
