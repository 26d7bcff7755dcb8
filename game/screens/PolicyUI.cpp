#include "game/screens/PolicyUI.h"

#include <algorithm>

#include "game/framework/Const.h"
#include "game/framework/Manager.h"
#include "game/net/RequestData.h"
#include "game/net/RequestManager.h"
#include "game/services/PolicyText.h"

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
