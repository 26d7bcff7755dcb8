#include "game/popups/PopupNotification.h"

#include "game/popups/PopupLabels.h"
#include "game/popups/Translate.h"

namespace Tromlet {

PopupNotification& PopupNotification::SetTitleText(const std::string& key) {
    SetLabel(TitleText, Translate(key));
    return *this;
}

PopupNotification& PopupNotification::SetCloseButtonText(const std::string& key) {
    SetLabel(CloseButtonText, Translate(key));
    return *this;
}

PopupNotification& PopupNotification::SetRewardText(const std::string& text) {
    SetLabel(RewardText, text);
    return *this;
}

PopupNotification& PopupNotification::SetIcon(Enum::Icon icon) {
    // INTERIM until the static game data lands with its icons.
    (void)icon;
    return *this;
}

PopupNotification& PopupNotification::SetButtonListener(std::function<void()> action) {
    AddRuntimeListener(CloseButton, std::move(action));
    return *this;
}

void PopupNotification::SetDefault() {
    SetTitleText("Popup/YouGet");
    SetRewardText("");
    SetCloseButtonText("Popup/Ok");
    RemoveRuntimeListeners(CloseButton);
}

}  // namespace Tromlet
