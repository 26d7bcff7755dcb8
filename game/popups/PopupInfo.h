#pragma once
#include <functional>
#include <string>

#include "engine/ui/Label.h"
#include "game/popups/PopupBase.h"

namespace Tromlet {

// A message with a title and one button.
class PopupInfo : public PopupBase {
public:
    engine::Ref<engine::Label> TitleText;
    engine::Ref<engine::Label> InfoText;
    engine::Ref<engine::Label> CloseButtonText;

    // Setters take phrase keys unless they say otherwise.
    PopupInfo& SetTitleText(const std::string& key);
    PopupInfo& SetInfoText(const std::string& key);
    PopupInfo& SetCustomInfoText(const std::string& text);
    PopupInfo& SetButtonText(const std::string& key);
    // Title from "PopupTitle/" + key, info from "Popup/" + key.
    PopupInfo& SetPhraseText(const std::string& key);
    // Adds to the close button's press; nothing for an empty action.
    PopupInfo& SetButtonListener(std::function<void()> action);

    void SetDefault();
    void Show() { ActivatePopup(); }
    void Close() { DeactivatePopup(); }
};

}  // namespace Tromlet
