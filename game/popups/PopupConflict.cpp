/*
 * Puts the coin texts and the two answer actions into the progress choice and clears both again.
 */
#include "game/popups/PopupConflict.h"

#include "game/popups/PopupLabels.h"

namespace Tromlet {

PopupConflict& PopupConflict::SetCoinText(const std::string& local, const std::string& server) {
    SetLabel(CoinTextLocal, local);
    SetLabel(CoinTextServer, server);
    return *this;
}

PopupConflict& PopupConflict::SetButtonListener(std::function<void()> localAction, std::function<void()> serverAction) {
    AddRuntimeListener(ButtonLocal, std::move(localAction));
    AddRuntimeListener(ButtonServer, std::move(serverAction));
    return *this;
}

// Listeners are added, not replaced, so without this reset a second SetButtonListener would leave
// the earlier actions on the buttons too.
void PopupConflict::SetDefault() {
    SetCoinText("", "");
    RemoveRuntimeListeners(ButtonLocal);
    RemoveRuntimeListeners(ButtonServer);
}

}  // namespace Tromlet
