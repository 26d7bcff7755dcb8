#include "game/popups/PopupInfo.h"

#include "game/popups/PopupLabels.h"
#include "game/popups/Translate.h"

namespace Tromlet {

PopupInfo& PopupInfo::SetTitleText(const std::string& key) {
    SetLabel(TitleText, Translate(key));
    return *this;
}

PopupInfo& PopupInfo::SetInfoText(const std::string& key) {
    SetLabel(InfoText, Translate(key));
    return *this;
}

PopupInfo& PopupInfo::SetCustomInfoText(const std::string& text) {
    SetLabel(InfoText, text);
    return *this;
}

PopupInfo& PopupInfo::SetButtonText(const std::string& key) {
    SetLabel(CloseButtonText, Translate(key));
    return *this;
}

PopupInfo& PopupInfo::SetPhraseText(const std::string& key) {
    SetTitleText("PopupTitle/" + key);
    return SetInfoText("Popup/" + key);
}

PopupInfo& PopupInfo::SetButtonListener(std::function<void()> action) {
    AddRuntimeListener(CloseButton, std::move(action));
    return *this;
}

void PopupInfo::SetDefault() {
    SetTitleText("");
    SetInfoText("");
    SetButtonText("Popup/Ok");
    RemoveRuntimeListeners(CloseButton);
}

}  // namespace Tromlet
