#include "game/popups/PopupPolicy.h"

#include "game/framework/Const.h"
#include "game/framework/Manager.h"
#include "game/net/RequestData.h"
#include "game/net/RequestManager.h"
#include "game/services/PolicyText.h"

namespace Tromlet {

void PopupPolicy::Show() {
    Manager* hub = Manager::GetInstance();
    if (!hub || !hub->Request) return;
    engine::Ref<PopupPolicy> self(this);
    hub->Request->Post<PolicyReturnData>(Const::TROMLET_POLICY, [self](const PolicyReturnData& answer) {
        if (PopupPolicy* popup = self.Get()) popup->OnPolicy(answer);
    });
}

void PopupPolicy::OnPolicy(const PolicyReturnData& answer) {
    if (answer.content.empty()) return;
    ActivatePopup();
    if (TextSize) TextSize->SetText(ReflowPolicyText(answer.content));
    if (Scroll) Scroll->ScrollToTop();
}

}  // namespace Tromlet
