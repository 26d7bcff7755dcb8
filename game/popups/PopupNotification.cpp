/*
 * Fills a one-button reward notice through setters that return the popup, so a caller can chain
 * them and end with Show. Unlike PopupInfo, nothing is queued: each call acts at once on the one
 * set of labels, so SetDefault on an open notice changes what the player is looking at.
 */
#include "game/popups/PopupNotification.h"

#include "game/data/DataStatic.h"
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

// A picture that did not load was logged by the static data; the icon then keeps its picture.
PopupNotification& PopupNotification::SetIcon(Enum::Icon icon) {
    DataStatic* data = DataStatic::GetInstance();
    if (!Icon || !data) return *this;
    auto found = data->IconSpriteData.find(icon);
    if (found == data->IconSpriteData.end() || !found->second) return *this;
    Icon->sprite = found->second->GetSprite();
    Icon->color = engine::Color::White();  // the picture shows in its own colours
    return *this;
}

// Actions add up: a second call before the next SetDefault leaves both on the button, and an empty
// action is skipped.
PopupNotification& PopupNotification::SetButtonListener(std::function<void()> action) {
    AddRuntimeListener(CloseButton, std::move(action));
    return *this;
}

void PopupNotification::SetDefault() {
    if (TitleText) DataStatic::UseDisplayFace(*TitleText);
    SetTitleText("Popup/YouGet");
    SetRewardText("");
    SetCloseButtonText("Popup/Ok");
    // Otherwise the previous notice's actions would run again on this one's button.
    RemoveRuntimeListeners(CloseButton);
}

}  // namespace Tromlet
