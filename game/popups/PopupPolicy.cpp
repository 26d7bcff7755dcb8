/*
 * Fetches the policy text and opens the popup when the answer arrives, not when Show is called.
 * Show posts the request, and its callback passes the answer to OnPolicy, which opens only for
 * non-empty content. A failure during login may first go through TellFailure, which reports it in
 * the shared Info popup.
 */
#include "game/popups/PopupPolicy.h"

#include <map>
#include <string>

#include "game/framework/Const.h"
#include "game/framework/Manager.h"
#include "game/net/LoginManager.h"
#include "game/net/RequestData.h"
#include "game/net/RequestManager.h"
#include "game/popups/PopupInfo.h"
#include "game/popups/PopupManager.h"
#include "game/popups/Translate.h"
#include "game/services/PolicyText.h"

namespace Tromlet {

void PopupPolicy::Show() {
    Manager* hub = Manager::GetInstance();
    if (!hub || !hub->Request) return;
    // While the login runs, the request client shows each kind of error only once. The consent
    // question's link is asked for by the player, though: a failure it kept quiet about is told.
    const bool duringLogin = hub->Login && hub->Login->IsLoginSequence;
    // Read before posting, since this request's own failure may set the flag, and its first
    // warning would then be taken for an old one.
    std::map<Error::Scope, bool> toldBefore;
    for (Error::Scope scope : {Error::Scope::Unexpected, Error::Scope::AuthServer, Error::Scope::Connection})
        toldBefore[scope] = hub->Request->PopupWarningShown(scope);
    engine::Ref<PopupPolicy> self(this);
    hub->Request->Post<PolicyReturnData>(
        Const::TROMLET_POLICY, [self, duringLogin, toldBefore](const PolicyReturnData& answer) {
            PopupPolicy* popup = self.Get();
            if (!popup) return;
            auto told = toldBefore.find(Error::GetScope(answer.Error));
            // A connection error during login is told here only if a connection warning had been
            // shown before the request. A scope outside the three recorded ones is not told here.
            if (answer.Error != 0 && duringLogin && told != toldBefore.end() && told->second)
                popup->TellFailure(told->first, answer.Error);
            popup->OnPolicy(answer);
        });
}

void PopupPolicy::TellFailure(Error::Scope scope, int error) {
    Manager* hub = Manager::GetInstance();
    // HasInfo is checked first because Info() throws when that popup did not load.
    if (!hub || !hub->Popup || !hub->Popup->HasInfo()) return;
    PopupInfo& info = hub->Popup->Info();
    if (scope == Error::Scope::AuthServer) {
        info.SetPhraseText("ServerLoginError");
    } else if (scope == Error::Scope::Connection) {
        info.SetPhraseText("NoConnection");
    } else {
        info.SetPhraseText("RequestError");
        std::string text = Translate("Popup/RequestError");
        const std::string marker = "{err}";
        // With error 12, "code {err}" becomes "code 12". The search resumes at the inserted
        // number, which cannot contain the marker, so the loop ends.
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
            text.replace(at, marker.size(), std::to_string(error));
        info.SetCustomInfoText(text);
    }
    info.Show();
}

void PopupPolicy::OnPolicy(const PolicyReturnData& answer) {
    if (answer.content.empty()) return;
    ActivatePopup();
    if (TextSize) TextSize->SetText(ReflowPolicyText(answer.content));
    if (Scroll) Scroll->ScrollToTop();
}

}  // namespace Tromlet
