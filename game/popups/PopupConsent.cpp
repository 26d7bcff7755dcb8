#include "game/popups/PopupConsent.h"

#include <string>

#include "game/framework/Const.h"
#include "game/widgets/MenuSelector.h"
#include "game/popups/PopupLabels.h"
#include "game/popups/Translate.h"

namespace Tromlet {

namespace {
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
}  // namespace

void PopupConsent::SetDefault() {
    SetLabel(QuestionText, ReplaceAll(Translate("Consent/AskConsent"), "{name}", Const::GAME_NAME));
}

void PopupConsent::Show(std::function<void(bool)> callback) {
    _callback = std::move(callback);
    ActivatePopup();
    // The policy opens over the question: while it is on top, the remote's keys are the policy's,
    // so the question's selectors act only at the depth it was opened at.
    const int depth = static_cast<int>(PopupStack.size());
    for (MenuSelector* selector : Owner().GetAllInChildren<MenuSelector>(true)) {
        selector->IsLastPopup = false;
        selector->PopupStack = depth;
    }
}

void PopupConsent::SetConsent(bool consent) {
    if (_callback) _callback(consent);
}

}  // namespace Tromlet
