#pragma once
#include <functional>
#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/framework/Enum.h"
#include "game/popups/PopupBase.h"

namespace Tromlet {

// A reward notice: a title, an icon, the reward and one button.
class PopupNotification : public PopupBase {
public:
    engine::Ref<engine::Label> TitleText;
    engine::Ref<engine::Label> RewardText;
    engine::Ref<engine::Label> CloseButtonText;
    engine::Ref<engine::UiImage> Icon;

    PopupNotification& SetTitleText(const std::string& key);
    PopupNotification& SetCloseButtonText(const std::string& key);
    // As given, untranslated.
    PopupNotification& SetRewardText(const std::string& text);
    PopupNotification& SetIcon(Enum::Icon icon);
    PopupNotification& SetButtonListener(std::function<void()> action);

    // The icon keeps its last picture.
    void SetDefault();
    void Show() { ActivatePopup(); }
    void Close() { DeactivatePopup(); }
};

}  // namespace Tromlet
