#include "game/popups/PopupInfo.h"

#include "game/data/DataStatic.h"
#include "game/popups/PopupLabels.h"
#include "game/popups/Translate.h"

namespace Tromlet {

PopupInfo& PopupInfo::SetTitleText(const std::string& key) {
    if (Defer([key](PopupInfo& info) { info.SetTitleText(key); })) return *this;
    SetLabel(TitleText, Translate(key));
    return *this;
}

PopupInfo& PopupInfo::SetInfoText(const std::string& key) {
    if (Defer([key](PopupInfo& info) { info.SetInfoText(key); })) return *this;
    SetLabel(InfoText, Translate(key));
    return *this;
}

PopupInfo& PopupInfo::SetCustomInfoText(const std::string& text) {
    if (Defer([text](PopupInfo& info) { info.SetCustomInfoText(text); })) return *this;
    SetLabel(InfoText, text);
    return *this;
}

PopupInfo& PopupInfo::SetButtonText(const std::string& key) {
    if (Defer([key](PopupInfo& info) { info.SetButtonText(key); })) return *this;
    SetLabel(CloseButtonText, Translate(key));
    return *this;
}

PopupInfo& PopupInfo::SetPhraseText(const std::string& key) {
    SetTitleText("PopupTitle/" + key);
    return SetInfoText("Popup/" + key);
}

PopupInfo& PopupInfo::SetButtonListener(std::function<void()> action) {
    if (Defer([action](PopupInfo& info) { info.SetButtonListener(action); })) return *this;
    AddRuntimeListener(CloseButton, std::move(action));
    return *this;
}

bool PopupInfo::Defer(Step step) {
    if (!_staging) return false;
    _staged.push_back(std::move(step));
    return true;
}

void PopupInfo::Reset() {
    if (TitleText) DataStatic::UseDisplayFace(*TitleText);
    SetTitleText("");
    SetInfoText("");
    SetButtonText("Popup/Ok");
    RemoveRuntimeListeners(CloseButton);
}

void PopupInfo::SetDefault() {
    // Resetting an open message would take its text and its caller's close callback away.
    _staged.clear();
    _staging = IsPopupActive() || !_waiting.empty();
    if (!_staging) Reset();
}

void PopupInfo::Show() {
    if (_staging) {
        _staging = false;
        _waiting.push_back(std::move(_staged));
        _staged.clear();
        return;
    }
    RaiseAndActivate();
}

// A message can come while another popup is open (a failed policy request from the consent
// question): it is drawn over that one, as it is the one the player must answer first.
void PopupInfo::RaiseAndActivate() {
    Owner().SetAsLastSibling();
    ActivatePopup();
}

void PopupInfo::OnFrame() {
    PopupBase::OnFrame();
    if (_waiting.empty() || IsPopupActive() || _staging) return;
    std::vector<Step> next = std::move(_waiting.front());
    _waiting.pop_front();
    Reset();
    for (Step& step : next) step(*this);
    RaiseAndActivate();
}

}  // namespace Tromlet
